#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/engine/Entity.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSimulation.h"

namespace Korvan::Engine {
namespace {
constexpr float c_Gravity = 9.81f;

// What a lane without a particle holds (as a new group of lanes does): it never dies and starts at rest.
Particle StillParticle() {
    Particle p;
    p.lifetime = std::numeric_limits<float>::infinity();
    p.size = 0;
    p.color = Color::Clear();
    return p;
}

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
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    m_Lanes.clear();
    m_Head = 0;
    m_Count = 0;
}

Particle ParticleSystem::particle(int index) const {
    const auto slot = static_cast<unsigned>(m_Head + index);
    const Lanes& l = m_Lanes[slot / 4];
    const unsigned k = slot % 4;
    Particle p;
    p.position = {l.px[k], l.py[k], l.pz[k]};
    p.velocity = {l.vx[k], l.vy[k], l.vz[k]};
    p.age = l.age[k];
    p.lifetime = l.lifetime[k];
    p.size = l.size[k];
    p.color = l.color[k];
    return p;
}

bool ParticleSystem::Dead(int index) const {
    const auto slot = static_cast<unsigned>(m_Head + index);
    const Lanes& l = m_Lanes[slot / 4];
    const unsigned k = slot % 4;
    return l.age[k] >= l.lifetime[k];
}

void ParticleSystem::Place(int index, const Particle& p) {
    const auto slot = static_cast<unsigned>(m_Head + index);
    Lanes& l = m_Lanes[slot / 4];
    const unsigned k = slot % 4;
    l.px[k] = p.position.x;
    l.py[k] = p.position.y;
    l.pz[k] = p.position.z;
    l.vx[k] = p.velocity.x;
    l.vy[k] = p.velocity.y;
    l.vz[k] = p.velocity.z;
    l.age[k] = p.age;
    l.lifetime[k] = p.lifetime;
    l.size[k] = p.size;
    l.color[k] = p.color;
}

void ParticleSystem::RemoveDead(int dead) {
    // The older a particle, the greater its age, so with one lifetime for all the dead are the
    // oldest: the head moves past them.
    int oldest = 0;
    while (oldest < dead && Dead(oldest)) Place(oldest++, StillParticle());
    m_Head += oldest;
    m_Count -= oldest;
    // Others die out of turn only when the lifetime changed between emissions.
    if (oldest < dead) {
        int kept = 0;
        for (int i = 0; i < m_Count; ++i) {
            if (Dead(i)) continue;
            if (kept != i) Place(kept, particle(i));
            ++kept;
        }
        for (int i = kept; i < m_Count; ++i) Place(i, StillParticle());
        m_Count = kept;
        m_Lanes.resize(static_cast<size_t>((m_Head + m_Count + 3) / 4));
    }
    if (m_Count == 0) {
        Clear();
    } else if (m_Head >= 4) {  // groups of lanes wholly before the head go
        m_Lanes.erase(m_Lanes.begin(), m_Lanes.begin() + m_Head / 4);
        m_Head %= 4;
    }
}

void ParticleSystem::OnEnable() {
    Render::ParticleSimulation* sim = &GetWorld().System<Render::ParticleSimulation>();
    sim->Register(*this);
    if (m_PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Emit(int count) {
    count = std::min(count, m_MaxParticles - m_Count);
    if (count <= 0) return;
    const Vector3 origin = GetTransform().Position();
    // Room for all of them at once: the lanes come in groups that a step moves together.
    m_Lanes.resize((static_cast<unsigned>(m_Head + m_Count + count) + 3) / 4);
    Random::Draws draws;
    for (int i = 0; i < count; ++i) {
        Particle p;
        const Vector3 dir = RandomDirection(draws);
        p.position = origin + dir * (m_ShapeRadius * draws.Value());
        p.velocity = dir * m_StartSpeed;
        p.lifetime = m_StartLifetime > 0 ? m_StartLifetime : 0.0001f;
        p.size = m_StartSize;
        p.color = m_StartColor;
        Place(m_Count++, p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living first, so particles born this step start at their origin.
    const float fall = c_Gravity * m_Gravity * dt;
    int died[4] = {};  // counted per lane, so the test is a vector compare too
    for (Lanes& l : m_Lanes) {
        for (int k = 0; k < 4; ++k) {
            l.age[k] += dt;
            l.vy[k] -= fall;
            l.px[k] += l.vx[k] * dt;
            l.py[k] += l.vy[k] * dt;
            l.pz[k] += l.vz[k] * dt;
            died[k] += static_cast<int>(l.age[k] >= l.lifetime[k]);
        }
    }
    if (const int dead = died[0] + died[1] + died[2] + died[3]; dead > 0) RemoveDead(dead);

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
            if (n > 0) Emit(n);  // most steps owe none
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
    if (m_Playing && !m_Emitting && m_Count == 0) m_Playing = false;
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
