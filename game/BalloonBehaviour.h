#pragma once
// Balloons, their pin-touched models, and bombs.
#include <memory>

#include "platform/engine/Wiring.h"
#include "platform/engine/Event.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenHandle.h"

namespace Korvan::SDK {
class ExplosionTween;
}

namespace Korvan::Game {

class BombBehaviour;

// The balloon's visible model; its trigger reports the pin once.
class BalloonModelBehaviour : public Engine::Behaviour {
public:
    static constexpr const char* c_Layer = "BalloonModel";

    Engine::Event<> TriggerEntered;
    bool m_IsTriggerEntered = false;

    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
};

class BalloonBehaviour : public Engine::Behaviour {
public:
    static constexpr const char* c_OutlineKey = "_Outline";
    static constexpr float c_ScoreDelay = 0.2f;
    static constexpr float c_FusePulseDuration = 0.6f;
    static constexpr float c_ImpactDelay = 0.2f;
    static constexpr float c_ThrownLifetime = 2.0f;

    Engine::Ref<Engine::MeshRenderer> MeshRenderer;
    std::shared_ptr<Engine::Material> FuseMaterial;
    Engine::Ref<Game::BalloonModelBehaviour> BalloonModelBehaviour;
    Engine::Ref<SDK::ExplosionTween> ExplosionTween;
    Engine::Ref<Engine::Entity> ParticleObject;
    Engine::Event<Engine::Vector3> BombTriggerEntered;
    Engine::Event<> FuseIgnited;

    void Start() override;
    void OnDisable() override;

    void OnModelTriggerEntered();
    void Explode();
    void ShowScoreReward();
    // Makes this the cluster's fuse: its outline pulses, endlessly. The pulse may wait while
    // the sphere of `reach` around `anchor` is far from the focus.
    void ChangeToFuse(const Engine::Transform& anchor, float reach);
    bool IsFuse() const { return m_IsFuse; }
    bool IsExploded() const { return m_IsExploded; }
    bool IsReplacedByBomb() const { return static_cast<bool>(m_BombBehaviour); }
    void ToBomb(BombBehaviour& bombBehaviour);
    void OnBombTriggerEntered(Engine::Vector3 explosionPosition);
    void ShrinkBomb();
    void ImpactByBomb(Engine::Vector3 explosionPosition);
    void DelayImpact(Engine::Vector3 explosionPosition);
    void DeactivateObject();
    // The place of this balloon in its cluster's fuse chain (0 first), so its pop sounds higher
    // than the one before; -1 (the default) for a balloon that bursts by the pin.
    void SetChainStep(int step) { m_ChainStep = step; }

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(BalloonModelBehaviour, "BalloonModelBehaviour");
        w.Needs(ExplosionTween, "ExplosionTween");
        w.Needs(ParticleObject, "ParticleObject");
    }

private:
    bool m_IsFuse = false;
    Tween::Tween m_FuseTweener;
    bool m_IsExploded = false;
    int m_ChainStep = -1;
    Engine::Ref<BombBehaviour> m_BombBehaviour;

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

}  // namespace Korvan::Game
