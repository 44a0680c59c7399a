/*
 * Two Lay routines, one per argument type, walk the settings and pass each one to CreateAndLay,
 * which clones the template, records the clone and hangs it under two carrier objects. Both
 * routines end in Complete, which hands the collected list to the caller. The work is spread over
 * frames, so between two batches other code runs and may change the scene. The clone list is the
 * only state kept from one step to the next.
 */
#pragma once
// The worker behind one CurveLayoutEx call: a frame-stepped routine that clones the settings'
// templates onto the curve and collects the clones. A new sandbox serves every call, so its list
// holds that call's clones only.
//
// Per clone, under the layout's parent: <name>"Circle" (at the curve point, turned along the
// curve and by the offset angles) -> <name>"Center" (turned by the centre angles) -> the clone
// (at (x, 0, 0), scaled).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "essential/Analytics.h"
#include "kit/curve/CurveLayoutArgs.h"
#include "kit/curve/CurveUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {

class CurveLayoutEx;

template <CurveLaidComponent T>
class CurveLayoutSandbox {
private:
    // Everything in this class is private, so CurveLayoutEx is the one outside class that can
    // create a sandbox and start a routine.
    friend class CurveLayoutEx;
    using Sandbox = std::shared_ptr<CurveLayoutSandbox>;

    // `self` keeps the sandbox alive for as long as the routine runs.
    static Engine::Routine Lay(Sandbox self, AlongCurveArgs<T> args) {
        co_await Engine::NextFrame{};  // nothing is laid in the frame of the call
        // `args` is a by-value parameter, so the coroutine frame holds its own copy across the
        // waits. With no settings the loop is skipped, but Complete still runs and the callback
        // gets an empty list.
        if (args.AlongCurveSettings) {
            const auto& settings = *args.AlongCurveSettings;
            for (size_t i = 0; i < settings.size(); ++i) {
                const AlongCurveSetting<T>& s = settings[i];
                // No centre turn and x = 0 put the clone exactly on the curve point; only the
                // circle's offset angle turns it.
                self->CreateAndLay(s.Template, args.Parent, args.CurveMath, s.Distance, s.CircleOffsetAngle,
                                   Engine::Vector3::Zero(), s.Scale, 0);
                if (BatchEndsAfter(i, args.CountPerFrame)) co_await Engine::NextFrame{};
            }
        }
        self->Complete(args.CompletedCallback);
    }

    static Engine::Routine Lay(Sandbox self, SurroundCurveArgs<T> args) {
        co_await Engine::NextFrame{};
        // Missing settings or a missing math component lay nothing, yet the caller is still told
        // of completion.
        if (args.SurroundCurveSettings && args.CurveMath) {
            const auto& settings = *args.SurroundCurveSettings;
            for (size_t i = 0; i < settings.size(); ++i) {
                const SurroundCurveSetting<T>& s = settings[i];
                // The radius becomes the clone's x offset from the curve, and the centre angles
                // decide where round the curve that offset points.
                self->CreateAndLay(s.Template, args.Parent, args.CurveMath, s.Distance, s.CircleOffsetAngle,
                                   CenterAngles(s.CenterAxis, s.CenterAngle), s.Scale, s.Radius);
                if (BatchEndsAfter(i, args.CountPerFrame)) co_await Engine::NextFrame{};
            }
        }
        self->Complete(args.CompletedCallback);
    }

    // After clone i, wait when a batch of |countPerFrame| is full; 0 never waits.
    static bool BatchEndsAfter(size_t i, int countPerFrame) {
        // A negative count works like its absolute value. It is widened before the sign change
        // because negating the smallest int would overflow.
        int64_t per = countPerFrame < 0 ? -static_cast<int64_t>(countPerFrame) : countPerFrame;
        // The zero test comes first to keep the remainder from dividing by zero. With 3 per frame
        // the waits follow i = 2, 5, 8; a full last batch waits too, so six clones complete one
        // frame after the sixth is made.
        return per != 0 && static_cast<int64_t>(i + 1) % per == 0;
    }

    static bool SameVector(Engine::Vector3 a, Engine::Vector3 b) { return Engine::Vector3::Same(a, b); }

    // Turns an axis and an angle into Euler angles: forward with 30 gives (0, 0, 30). An axis that
    // matches none of the three gives no turn, whatever the angle.
    static Engine::Vector3 CenterAngles(Engine::Vector3 axis, float angle) {
        if (SameVector(axis, Engine::Vector3::Forward())) return {0, 0, angle};
        if (SameVector(axis, Engine::Vector3::Right())) return {angle, 0, 0};
        if (SameVector(axis, Engine::Vector3::Up())) return {0, angle, 0};
        return Engine::Vector3::Zero();
    }

    void Complete(const CurveLayoutCompletedCallback<T>& callback) {
        if (!callback) return;
        Essential::Analytics::Guarded([&] { callback(m_Instances); });
    }

    void CreateAndLay(const Engine::Ref<T>& templateRef, const Engine::Ref<Engine::Transform>& parent,
                      const Engine::Ref<Curves::CurveMath>& curveMath, float distance, Engine::Vector3 circleOffsetAngle,
                      Engine::Vector3 eulerAngle, float scale, float x) {
        Essential::Analytics::Guarded([&] {
            // Written as a negated comparison so that a non-number distance is refused along with
            // negative ones, before anything is cloned.
            if (!(distance >= 0)) return;
            if (!Engine::Application::isPlaying()) return;
            const T* original = templateRef.Get();
            if (!original) throw NullReferenceException("CurveLayoutSandbox.CreateAndLay: the template to clone is missing");
            T* clone = Engine::Instantiate(*original);
            if (!clone) return;
            // Recorded before the carriers are built, so a clone whose template has a blank name
            // is in the list although it gets no circle or centre.
            m_Instances.emplace_back(clone);
            clone->SetDistance(distance);

            // The carriers take the template's name, not the clone's: "Gem" gives "GemCircle" and
            // "GemCenter".
            const std::string instanceName = original->GetEntity().Name();
            Engine::Transform* circle = CreateCircle(instanceName, parent.Get(), curveMath.Get(), distance, circleOffsetAngle);
            if (!circle) return;
            if (Engine::Transform* center = CreateCenter(instanceName, circle)) {
                SetInstance(clone, center, scale, x);
                // The clone is a child at (x, 0, 0), so turning the centre swings it round the
                // curve point. With x = 2 and angles (0, 0, 90) it ends at (0, 2, 0) in the
                // circle's space.
                center->SetLocalEulerAngles(eulerAngle);
            }
        });
    }

    static bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

    static Engine::Transform* CreateCircle(const std::string& instanceName, Engine::Transform* parent,
                                           const Curves::CurveMath* curveMath, float distance,
                                           Engine::Vector3 circleOffsetAngle) {
        if (!(distance >= 0) || IsBlank(instanceName)) return nullptr;
        Engine::Entity* circle = Engine::Entity::Create(instanceName + "Circle", parent);
        Engine::Transform& t = circle->GetTransform();
        Engine::Quaternion rotation;
        Engine::Vector3 position = CurveUtility::CalcPositionAndRotation(curveMath, distance, rotation, circleOffsetAngle);
        // The pose is in world space and is written after parenting, so the parent's own position
        // and rotation do not shift the circle off the curve. The scale below is local, so the
        // parent's scale still applies.
        t.SetPosition(position);
        t.SetRotation(rotation);
        t.SetLocalScale(Engine::Vector3::One());
        return &t;
    }

    static Engine::Transform* CreateCenter(const std::string& instanceName, Engine::Transform* circle) {
        if (IsBlank(instanceName) || !circle) return nullptr;
        Engine::Entity* center = Engine::Entity::Create(instanceName + "Center", circle);
        Engine::Transform& t = center->GetTransform();
        t.SetLocalRotation(Engine::Quaternion::Identity());
        t.SetLocalScale(Engine::Vector3::One());
        // A zero offset keeps the centre on the curve point, which makes that point the pivot of
        // the centre angles.
        t.SetLocalPosition(Engine::Vector3::Zero());
        return &t;
    }

    static void SetInstance(T* instance, Engine::Transform* center, float scale, float x) {
        if (!instance || !center) return;
        Engine::Transform& t = instance->GetTransform();
        // The clone's earlier pose need not be kept, since its local rotation, scale and position
        // are all overwritten next. The template's own scale is replaced, not multiplied.
        t.SetParent(center, false);
        t.SetLocalRotation(Engine::Quaternion::Identity());
        t.SetLocalScale(Engine::Vector3::One() * scale);
        t.SetLocalPosition({x, 0, 0});
    }

    // In settings order, without gaps for skipped entries: distances 1, -1, 2 give two clones, so
    // an index here need not match the index in the settings.
    std::vector<Engine::Ref<T>> m_Instances;
};

}  // namespace Korvan::SDK
