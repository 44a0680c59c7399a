#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/Entity.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSimulation.h"

namespace Korvan::Engine {
namespace {
constexpr float c_Gravity = 9.81f;

Vector3 RandomDirection(Random::Draws& draws) {
    // Rejection sampling keeps the directions uniform over the sphere.
    for (int i = 0; i < 16; ++i) {
        const Vector3 v{draws.Range(-1.0f, 1.0f), draws.Range(-1.0f, 1.0f), draws.Range(-1.0f, 1.0f)};
        const float m = v.SqrMagnitude();
        if (m > 1e-4f && m <= 1.0f) return v / std::sqrt(m);
    }
    return Vector3::Up();
}
}  // namespace

void ParticleSystem::Play() {
    m_Playing = true;
    m_Emitting = true;
    m_BurstPending = true;
    m_Time = 0;
    m_RateCarry = 0;
    // Back into the simulation's walk, which it left when it fell idle.
    if (m_SimulationOrder != 0) GetWorld().System<Render::ParticleSimulation>().Register(*this);
}

void ParticleSystem::Stop(bool clear) {
    m_Playing = false;
    m_Emitting = false;
    m_BurstPending = false;
    if (clear) m_Particles.clear();
}

void ParticleSystem::OnEnable() {
    Render::ParticleSimulation* sim = &GetWorld().System<Render::ParticleSimulation>();
    sim->Register(*this);
    if (m_PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Vector3 origin = GetTransform().Position();
    Random::Draws draws;
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < m_MaxParticles; ++i) {
        Particle p;
        const Vector3 dir = RandomDirection(draws);
        p.position = origin + dir * (m_ShapeRadius * draws.Value());
        p.velocity = dir * m_StartSpeed;
        p.lifetime = m_StartLifetime > 0 ? m_StartLifetime : 0.0001f;
        p.size = m_StartSize;
        p.color = m_StartColor;
        m_Particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living first, so particles born this step start at their origin.
    for (Particle& p : m_Particles) {
        p.age += dt;
        p.velocity.y -= c_Gravity * m_Gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_Emitting) {
        if (m_BurstPending) {
            Emit(m_EmissionCount);
            m_BurstPending = false;
        }
        float step = dt;
        while (step > 0 && m_Emitting) {
            const float left = m_Duration - m_Time;
            const float used = std::min(step, left);
            m_RateCarry += m_EmissionRate * used;
            const int n = static_cast<int>(m_RateCarry);
            m_RateCarry -= static_cast<float>(n);
            Emit(n);
            m_Time += used;
            step -= used;
            if (m_Time >= m_Duration) {
                if (m_Loop) {
                    m_Time = 0;
                    Emit(m_EmissionCount);
                } else {
                    m_Time = m_Duration;
                    m_Emitting = false;
                }
            }
        }
    }
    if (m_Playing && !m_Emitting && m_Particles.empty()) m_Playing = false;
}

}  // namespace Korvan::Engine

namespace Korvan::Render {

void ParticleSimulation::Register(Engine::ParticleSystem& system) {
    if (system.m_SimulationOrder == 0) system.m_SimulationOrder = ++m_Registered;
    const auto at = std::lower_bound(m_Systems.begin(), m_Systems.end(), system.m_SimulationOrder,
                                     [](const Entry& e, uint64_t order) { return e.order < order; });
    if (at != m_Systems.end() && at->order == system.m_SimulationOrder) return;
    m_Systems.insert(at, {system.m_SimulationOrder, Engine::Ref<Engine::ParticleSystem>(&system)});
}

void ParticleSimulation::LateStep() {
    const float dt = Engine::Time::deltaTime();
    // Walked in place, not through a copy: a step runs no user code (it reads its transform and
    // draws random numbers), so no system can be registered, enabled or destroyed meanwhile.
    // The same pass drops the destroyed and the idle systems, keeping the others in order.
    size_t kept = 0;
    for (size_t i = 0; i < m_Systems.size(); ++i) {
        Engine::ParticleSystem* s = m_Systems[i].system.Get();
        if (!s) continue;
        if (s->IsActiveAndEnabled()) s->Simulate(dt);
        // An idle system's step does nothing (it draws no random number): it waits for Play or OnEnable.
        if (!s->isEmitting() && s->particleCount() == 0) continue;
        if (kept != i) m_Systems[kept] = std::move(m_Systems[i]);
        ++kept;
    }
    m_Systems.erase(m_Systems.begin() + static_cast<std::ptrdiff_t>(kept), m_Systems.end());
}

}  // namespace Korvan::Render
