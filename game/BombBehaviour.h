#pragma once
// A bomb in place of a balloon: the pin's touch explodes it and loses the level.
#include "platform/engine/Wiring.h"
#include "platform/engine/Event.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {
class ExplosionTween;
}

namespace Korvan::Game {

class BombBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_ShrinkDuration = 0.4f;

    Engine::Ref<Engine::Collider> Collider;
    Engine::Ref<SDK::ExplosionTween> ExplosionTween;
    Engine::Ref<Engine::Entity> ParticleObj;
    Engine::Event<Engine::Vector3> TriggerEntered;
    bool m_IsTriggerEntered = false;

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnDestroy() override;
    void Explode();
    void Shrink();
    void DisableCollider();

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(Collider, "Collider");
        w.Needs(ExplosionTween, "ExplosionTween");
    }

private:
    void OnShrunk();
};

}  // namespace Korvan::Game
