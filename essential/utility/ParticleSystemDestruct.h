#pragma once
// Ends a particle effect once the first of its systems has run its duration: deactivates its
// object (reusable: every enabling starts a new countdown) or destroys it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/ParticleSystem.h"

namespace Korvan::Essential {

class ParticleSystemDestruct : public Engine::Behaviour {
public:
    static constexpr const char* c_InvokeName = "Stop";

    // At the end, deactivate the object instead of destroying it.
    bool OnlyDeactivate = true;

    // Raised after the object has been deactivated at the end (not on CancelDestruct).
    Engine::Event<> Disabled;

    // Collects the particle systems of this object and its active descendants.
    void Awake() override;
    // Schedules the end after the first system's duration.
    void OnEnable() override;
    // Stops the collected systems (OnlyDeactivate only).
    void OnDisable() override;

    // Destroys the object, or deactivates it and raises Disabled.
    void Stop();
    // Schedules Stop after m_Inverval seconds of game time, replacing a pending one.
    void StartInvoke();
    // Cancels the pending Stop and deactivates the object, without raising Disabled.
    void CancelDestruct();

    const std::vector<Engine::Ref<Engine::ParticleSystem>>& Particles() const { return m_Particles; }
    float Interval() const { return m_Inverval; }

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Particles;
    float m_Inverval = 0.0f;
};

}  // namespace Korvan::Essential
