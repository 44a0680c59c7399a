#pragma once
// The pin the player steers sideways; thrown away by a bomb.
#include "platform/engine/Wiring.h"
#include "platform/engine/Event.h"
#include "platform/engine/InstanceRecord.h"
#include "platform/engine/World.h"

namespace Korvan::Essential {
class SlideBehaviour;
}

namespace Korvan::Game {

class PinBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_MinX = -1.5f;
    static constexpr float c_Speed = 6.0f;
    static constexpr float c_ImpactDelay = 0.2f;
    static constexpr float c_ThrownLifetime = 2.0f;

    Engine::Ref<Essential::SlideBehaviour> SlideBehaviour;

    // The last pin that woke.
    static PinBehaviour* Instance() { return Engine::InstanceRecord<PinBehaviour>::Get(); }

    void Awake() override;
    void OnSlidStarted();
    void OnHorizontalSliding(float xDelta);
    void ImpactByBomb(Engine::Vector3 explosionPosition);
    void DelayImpact(Engine::Vector3 explosionPosition);
    void DeactivateObject();

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(SlideBehaviour, "SlideBehaviour");
    }

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

// Carries the pin down through the level in three steps driven by game states.
class HeroBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_BeginDuration = 1.2f;
    static constexpr float c_Speed = 2.0f;

    void Awake() override;
    void OnDestroy() override;
    void OnPlaying();
    void OnWin();
    void OnWon();
    void OnLose();
    void OnLost();
    void BeginMove();
    void Move();
    void EndMove();
    void StopMove();

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

// Marks the game camera.
class CameraBehaviour : public Engine::Behaviour {
public:
    static CameraBehaviour* Instance() { return Engine::InstanceRecord<CameraBehaviour>::Get(); }
    void Awake() override { Engine::InstanceRecord<CameraBehaviour>::Record(*this); }
};

}  // namespace Korvan::Game
