/*
 * Collects the settings of an arc, computes its dots about the parent's position and starts a
 * routine that clones the template onto them. The three Init methods write separate fields, so
 * their order is free, but all are needed before CreateArc. The dots, instance settings and
 * callback are handed to the worker by value, so the argument object need not outlive the call.
 */
#pragma once
// Dots along an arc, both ends included, and cloning a template onto them.
#include <memory>
#include <vector>

#include "kit/dots/DotsCircleInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Math.h"

namespace Korvan::Module {

class DotsArc {
public:
    template <DotsClonedComponent T>
    class DotsArcAndInstanceArgs {
    public:
        Engine::Behaviour* Behaviour() const { return m_Behaviour.Get(); }
        float Radius() const { return m_Radius; }
        int Count() const { return m_Count; }
        float StartDegree() const { return m_StartDegree; }
        float EndDegree() const { return m_EndDegree; }
        Engine::Vector3 Axis() const { return m_Axis; }
        const DotsCircleInstanceArgs<T>& InstanceArgs() const { return m_InstanceArgs; }
        // Set directly by the caller; it may stay unset, as the worker tests it before calling.
        DotsCompletedCallback<T> CompletedCallback;

        void InitCreateArgs(Engine::Behaviour* behaviour) { m_Behaviour = behaviour; }
        void InitArcArgs(float radius, int count, float startDegrees, float endDegrees, Engine::Vector3 axis) {
            m_Radius = radius;
            m_Count = count;
            m_StartDegree = startDegrees;
            m_EndDegree = endDegrees;
            m_Axis = axis;
        }
        // Replaces the instance settings as a whole. A countPerFrame below 1 is raised to 1, so -5
        // lays one clone per frame.
        void InitInstanceArgs(const T* templateComponent, Engine::Transform* parent, Engine::Vector3 scale, int countPerFrame) {
            m_InstanceArgs = DotsCircleInstanceArgs<T>(templateComponent, parent, scale, countPerFrame);
        }

    private:
        Engine::Ref<Engine::Behaviour> m_Behaviour;
        float m_Radius = 0;
        int m_Count = 0;
        float m_StartDegree = 0, m_EndDegree = 0;
        Engine::Vector3 m_Axis;
        DotsCircleInstanceArgs<T> m_InstanceArgs;
    };

    // `count` dots from `startDegrees` to `endDegrees` (one dot: at the start). Asserted:
    // radius > 0, count > 0, both angles in 0 … 360, start ≤ end.
    static std::vector<Engine::Vector3> CreateArcDots(Engine::Vector3 center, float radius, int count, float startDegrees,
                                                      float endDegrees, Engine::Vector3 axis);

    // Returns without laying anything when the parent or the hosting behaviour is missing, or when
    // there are no dots.
    template <DotsClonedComponent T>
    static void CreateArc(const DotsArcAndInstanceArgs<T>* args, Engine::Event<>& behaviourDestroyingEvent) {
        Engine::Debug::Assert(args != nullptr, "DotsArc.CreateArc: args must not be null");
        if (!args || !args->InstanceArgs().Parent || !args->Behaviour()) return;
        // Read once: if the parent moves while clones are being laid, the dots stay about this
        // position.
        const Engine::Vector3 centre = args->InstanceArgs().Parent->Position();
        std::vector<Engine::Vector3> dots =
            CreateArcDots(centre, args->Radius(), args->Count(), args->StartDegree(), args->EndDegree(), args->Axis());
        if (dots.empty()) return;
        // The axis serves twice: it was given to the dots above, and here it picks the up hint
        // with which each clone faces the centre.
        auto worker = std::make_shared<DotsCircleInstance<T>>(args->InstanceArgs(), args->Axis(), args->CompletedCallback);
        // The routine takes its own share of the worker, which keeps it alive after this function
        // returns. The dots are moved, so they must not be read afterwards.
        detail::StartLaying(*args->Behaviour(), DotsCircleInstance<T>::Create(worker, centre, std::move(dots)),
                            behaviourDestroyingEvent);
    }
};

}  // namespace Korvan::Module
