#pragma once
// Dots at a fixed spacing along a straight segment, and cloning a template onto them.
#include <memory>
#include <optional>
#include <vector>

#include "essential/Analytics.h"
#include "kit/dots/DotsRoutine.h"
#include "kit/dots/RoundingMode.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace Korvan::Module {

template <DotsClonedComponent T>
struct SegmentEntitiesArgs {
    Engine::Ref<Engine::Behaviour> Behaviour;  // hosts the laying routine
    int CountPerFrame = 1;
    Engine::Ref<T> Template;
    Engine::Ref<Engine::Transform> Parent;
    Engine::Vector3 Scale = Engine::Vector3::One();
    Engine::Vector3 Start;             // world
    Engine::Vector3 ApproximatelyEnd;  // world
    float Space = 0;                   // spacing of the dots
    Common::Module::RoundingMode RoundingMode = Common::Module::RoundingMode::Round;
    DotsCompletedCallback<T> CompletedCallback;

    void InitCreateArgs(Engine::Behaviour* behaviour, int countPerFrame) {
        Behaviour = behaviour;
        CountPerFrame = countPerFrame < 1 ? 1 : countPerFrame;
    }
    void InitInstanceArgs(const T* templateComponent, Engine::Transform* parent, Engine::Vector3 scale) {
        Template = templateComponent;
        Parent = parent;
        Scale = scale;
    }
    void InitSegmentArgs(Engine::Vector3 start, Engine::Vector3 approximatelyEnd, float space,
                         Common::Module::RoundingMode roundingMode) {
        Start = start;
        ApproximatelyEnd = approximatelyEnd;
        Space = space;
        RoundingMode = roundingMode;
    }
};

class DotsSegment {
public:
    // Upper bound on the dots of one segment, so a tiny spacing cannot exhaust memory.
    static constexpr int c_MaxDots = 1 << 20;

    // n = length / spacing rounded by the mode; dot i at (i + 1) × spacing from the start (the
    // start itself gets none). None for a spacing not above 0, an unknown mode, or n < 1.
    static std::optional<std::vector<Engine::Vector3>> CreateSegmentDots(Engine::Vector3 start, Engine::Vector3 approximatelyEnd,
                                                                         float spacing, Common::Module::RoundingMode roundingMode);

    template <DotsClonedComponent T>
    static void CreateSegment(const SegmentEntitiesArgs<T>& args, Engine::Event<>& behaviourDestroyingEvent) {
        SegmentEntitiesArgs<T> copy = args;
        if (!copy.Behaviour) return;
        std::optional<std::vector<Engine::Vector3>> dots =
            CreateSegmentDots(copy.Start, copy.ApproximatelyEnd, copy.Space, copy.RoundingMode);
        if (!dots) return;
        Engine::Behaviour& host = *copy.Behaviour.Get();
        auto worker = std::make_shared<CreateSegmentSandbox<T>>(std::move(copy));
        detail::StartLaying(host, CreateSegmentSandbox<T>::Create(worker, std::move(*dots)), behaviourDestroyingEvent);
    }

private:
    template <DotsClonedComponent T>
    class CreateSegmentSandbox {
    public:
        explicit CreateSegmentSandbox(SegmentEntitiesArgs<T> args) : m_Args(std::move(args)) {}

        static Engine::Routine Create(std::shared_ptr<CreateSegmentSandbox> self, std::vector<Engine::Vector3> dots) {
            co_await Engine::NextFrame{};
            if (dots.empty() || self->m_Args.CountPerFrame <= 0) co_return;
            std::vector<Engine::Ref<T>> instances(dots.size());
            for (size_t i = 0; i < dots.size(); ++i) {
                instances[i] = self->CreateInstance(dots[i]);
                if (detail::WaitsAfter(i, self->m_Args.CountPerFrame)) co_await Engine::NextFrame{};
            }
            if (self->m_Args.CompletedCallback)
                Essential::Analytics::Guarded([&] { self->m_Args.CompletedCallback(instances); });
        }

        // A clone under the parent at `pos`, unturned, at the args' scale; none without a
        // template or parent (its entry stays empty).
        T* CreateInstance(Engine::Vector3 pos) const {
            const T* original = m_Args.Template.Get();
            Engine::Transform* parent = m_Args.Parent.Get();
            if (!original || !parent) return nullptr;
            T* clone = Engine::Instantiate(*original);
            if (!clone) return nullptr;
            Engine::Transform& t = clone->GetTransform();
            t.SetParent(parent, true);
            t.SetPosition(pos);
            t.SetLocalRotation(Engine::Quaternion::Identity());
            t.SetLocalScale(m_Args.Scale);
            return clone;
        }

    private:
        SegmentEntitiesArgs<T> m_Args;
    };
};

}  // namespace Korvan::Module
