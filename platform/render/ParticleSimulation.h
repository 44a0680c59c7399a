#pragma once
// Steps every enabled ParticleSystem of the world once a frame (after LateUpdate), by the
// frame's scaled delta time. Needs no GL.
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/render/ParticleSystem.h"

namespace Korvan::Render {

class ParticleSimulation : public Engine::WorldSystem {
public:
    void Register(Engine::ParticleSystem& system);
    void LateStep() override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Systems;
};

}  // namespace Korvan::Render
