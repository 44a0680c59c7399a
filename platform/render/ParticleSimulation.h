#pragma once
// Steps every enabled ParticleSystem of the world once a frame (after LateUpdate), by the
// frame's scaled delta time. Needs no GL.
//
// Only systems with something to do are walked: one that stopped emitting and has no particle
// left leaves the list until it plays or is enabled again. The list keeps the order in which the
// systems were first enabled, so the live ones draw from the shared random generator in the same
// order as if every system were stepped.
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/render/ParticleSystem.h"

namespace Korvan::Render {

class ParticleSimulation : public Engine::WorldSystem {
public:
    // Puts the system in the list (again), at the place of its first registration.
    void Register(Engine::ParticleSystem& system);
    void LateStep() override;

private:
    struct Entry {
        uint64_t order;
        Engine::Ref<Engine::ParticleSystem> system;
    };
    std::vector<Entry> m_Systems;  // by order
    uint64_t m_Registered = 0;     // registration numbers handed out
};

}  // namespace Korvan::Render
