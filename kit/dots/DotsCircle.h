#pragma once
// Dots evenly round a full circle, and cloning a template onto them.
#include <memory>
#include <vector>

#include "kit/dots/DotsCircleInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Math.h"

namespace Korvan::Module {

template <DotsClonedComponent T>
class DotsCircleAndInstanceArgs {
public:
    Engine::Behaviour* Behaviour() const { return m_Behaviour.Get(); }
    float Radius() const { return m_Radius; }
    int Count() const { return m_Count; }
    Engine::Vector3 Axis() const { return m_Axis; }
    float InitialDegree() const { return m_InitialDegree; }
    bool IsClockwise() const { return m_IsClockwise; }
    const DotsCircleInstanceArgs<T>& InstanceArgs() const { return m_InstanceArgs; }
    DotsCompletedCallback<T> CompletedCallback;

    // The component that hosts the laying routine.
    void InitCreateArgs(Engine::Behaviour* behaviour) { m_Behaviour = behaviour; }
    void InitCircleArgs(float radius, int count, Engine::Vector3 axis, float initialDegree, bool isClockwise) {
        m_Radius = radius;
        m_Count = count;
        m_Axis = axis;
        m_InitialDegree = initialDegree;
        m_IsClockwise = isClockwise;
    }
    void InitInstanceArgs(const T* templateComponent, Engine::Transform* parent, Engine::Vector3 scale, int countPerFrame) {
        m_InstanceArgs = DotsCircleInstanceArgs<T>(templateComponent, parent, scale, countPerFrame);
    }

private:
    Engine::Ref<Engine::Behaviour> m_Behaviour;
    float m_Radius = 0;
    int m_Count = 0;
    Engine::Vector3 m_Axis;
    float m_InitialDegree = 0;
    bool m_IsClockwise = false;
    DotsCircleInstanceArgs<T> m_InstanceArgs;
};

class DotsCircle {
public:
    // `count` dots 360 / count degrees apart, the first at `initialDegrees`; clockwise runs the
    // others the other way round. Asserted: radius > 0, count > 0.
    static std::vector<Engine::Vector3> CreateCircleDots(Engine::Vector3 center, float radius, int count, Engine::Vector3 axis,
                                                         float initialDegrees, bool isClockwise);

    // Clones the template onto the circle about the parent's position (see DotsCircleInstance);
    // returns at once. Raising `behaviourDestroyingEvent` stops the laying.
    template <DotsClonedComponent T>
    static void CreateCircle(const DotsCircleAndInstanceArgs<T>* args, Engine::Event<>& behaviourDestroyingEvent) {
        Engine::Debug::Assert(args != nullptr, "DotsCircle.CreateCircle: args must not be null");
        if (!args || !args->InstanceArgs().Parent || !args->Behaviour()) return;
        const Engine::Vector3 centre = args->InstanceArgs().Parent->Position();
        std::vector<Engine::Vector3> dots =
            CreateCircleDots(centre, args->Radius(), args->Count(), args->Axis(), args->InitialDegree(), args->IsClockwise());
        if (dots.empty()) return;
        auto worker = std::make_shared<DotsCircleInstance<T>>(args->InstanceArgs(), args->Axis(), args->CompletedCallback);
        detail::StartLaying(*args->Behaviour(), DotsCircleInstance<T>::Create(worker, centre, std::move(dots)),
                            behaviourDestroyingEvent);
    }
};

}  // namespace Korvan::Module
