#include "essential/utility/ParticleSystemDestruct.h"

#include "essential/Analytics.h"
#include "platform/engine/Entity.h"
#include "platform/engine/World.h"

namespace Korvan::Essential {

using Engine::ParticleSystem;

void ParticleSystemDestruct::Awake() {
    Analytics::Guarded([&] {
        // Replaces, not appends: a clone of a live object arrives with the original's list.
        m_Particles.clear();
        for (ParticleSystem* p : GetEntity().GetComponentsInChildren<ParticleSystem>()) m_Particles.emplace_back(p);
    });
}

void ParticleSystemDestruct::OnEnable() {
    Analytics::Guarded([&] {
        if (m_Particles.empty() || !m_Particles.front()) return;
        m_Inverval = m_Particles.front()->duration();
        StartInvoke();
    });
}

void ParticleSystemDestruct::OnDisable() {
    Analytics::Guarded([&] {
        if (!OnlyDeactivate) return;
        for (const auto& p : m_Particles)
            if (p) p->Stop();
    });
}

void ParticleSystemDestruct::Stop() {
    Analytics::Guarded([&] {
        if (!OnlyDeactivate) {
            GetWorld().Destroy(&GetEntity());
            return;
        }
        GetEntity().SetActive(false);
        Disabled.Invoke();
    });
}

void ParticleSystemDestruct::StartInvoke() {
    Analytics::Guarded([&] {
        // A countdown still pending (the component was only disabled) is replaced, not doubled.
        CancelInvoke(c_InvokeName);
        // The engine ends the invocation with this behaviour, so `this` outlives it.
        Invoke(c_InvokeName, m_Inverval, [this] { Stop(); });
    });
}

void ParticleSystemDestruct::CancelDestruct() {
    Analytics::Guarded([&] {
        CancelInvoke(c_InvokeName);
        GetEntity().SetActive(false);
    });
}

}  // namespace Korvan::Essential
