#pragma once
// The worker that clones a template onto the dots of an arc, circle or polygon: the clones are
// made under a "Center" object at the figure's centre, facing it, a few per frame; the centre is
// then put under the parent, taking on its orientation.
#include <memory>
#include <optional>
#include <vector>

#include "essential/Analytics.h"
#include "kit/dots/DotsRoutine.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace Korvan::Module {

// What to clone and where: the template, the parent of the finished arrangement, the clones'
// local scale and how many are made per frame (at least 1).
template <DotsClonedComponent T>
struct DotsCircleInstanceArgs {
    int CountPerFrame = 1;
    Engine::Ref<T> Template;
    Engine::Ref<Engine::Transform> Parent;
    Engine::Vector3 Scale = Engine::Vector3::One();

    DotsCircleInstanceArgs() = default;
    DotsCircleInstanceArgs(const T* templateComponent, Engine::Transform* parent, Engine::Vector3 scale, int countPerFrame)
        : CountPerFrame(countPerFrame < 1 ? 1 : countPerFrame), Template(templateComponent), Parent(parent), Scale(scale) {}
};

template <DotsClonedComponent T>
class DotsCircleInstance {
public:
    DotsCircleInstance(DotsCircleInstanceArgs<T> args, Engine::Vector3 axis, DotsCompletedCallback<T> completedCallback)
        : m_Args(std::move(args)), m_Axis(axis), m_CompletedCallback(std::move(completedCallback)) {}

    // The routine; `self` keeps the worker alive while it runs.
    static Engine::Routine Create(std::shared_ptr<DotsCircleInstance> self, Engine::Vector3 centerPos,
                                  std::optional<std::vector<Engine::Vector3>> dots) {
        co_await Engine::NextFrame{};
        const DotsCircleInstanceArgs<T>& args = self->m_Args;
        if (!args.Template || !dots || !args.Parent || args.CountPerFrame <= 0) co_return;
        Engine::Ref<Engine::Transform> center = self->CreateCenter(centerPos);
        if (!center || dots->empty()) co_return;
        std::vector<Engine::Ref<T>> instances(dots->size());
        for (size_t i = 0; i < dots->size(); ++i) {
            instances[i] = self->CreateInstance((*dots)[i], center.Get());
            if (detail::WaitsAfter(i, args.CountPerFrame)) co_await Engine::NextFrame{};
        }
        if (Engine::Transform* c = center.Get(); c && args.Parent) {
            c->SetParent(args.Parent.Get(), true);
            c->SetLocalRotation(Engine::Quaternion::Identity());
        }
        if (self->m_CompletedCallback) Essential::Analytics::Guarded([&] { self->m_CompletedCallback(instances); });
    }

    // A root "Center" object at `centerPos`, unturned and unscaled.
    Engine::Transform* CreateCenter(Engine::Vector3 centerPos) const {
        Engine::World& world = m_Args.Parent ? m_Args.Parent->GetEntity().GetWorld() : Engine::World::Current();
        Engine::Entity* e = world.CreateEntity("Center");
        Engine::Transform& t = e->GetTransform();
        t.SetLocalRotation(Engine::Quaternion::Identity());
        t.SetLocalScale(Engine::Vector3::One());
        t.SetPosition(centerPos);
        return &t;
    }

    // A clone at `pos` under the centre, facing the centre; the up hint is the clone's own axis
    // that matches the figure's axis (no turn for another axis).
    T* CreateInstance(Engine::Vector3 pos, Engine::Transform* centerTrans) const {
        const T* original = m_Args.Template.Get();
        if (!original || !centerTrans) return nullptr;
        T* clone = Engine::Instantiate(*original);
        if (!clone) return nullptr;
        Engine::Transform& t = clone->GetTransform();
        t.SetParent(centerTrans, true);
        t.SetPosition(pos);
        const Engine::Vector3 target = centerTrans->Position();
        if (Same(m_Axis, Engine::Vector3::Forward())) t.LookAt(target, t.Forward());
        else if (Same(m_Axis, Engine::Vector3::Up())) t.LookAt(target, t.Up());
        else if (Same(m_Axis, Engine::Vector3::Right())) t.LookAt(target, t.Right());
        t.SetLocalScale(m_Args.Scale);
        return clone;
    }

private:
    static bool Same(Engine::Vector3 a, Engine::Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

    DotsCircleInstanceArgs<T> m_Args;
    Engine::Vector3 m_Axis;
    DotsCompletedCallback<T> m_CompletedCallback;
};

}  // namespace Korvan::Module
