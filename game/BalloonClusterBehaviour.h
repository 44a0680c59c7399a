#pragma once
// A balloon cluster: configured once after it is cloned, then it relays its balloons' events —
// a lit fuse sinks the cluster and bursts every balloon, a touched bomb throws them all.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Wiring.h"
#include "platform/engine/Event.h"
#include "game/LevelSettingAsset.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {
class CycleRotationTween;
}

namespace Korvan::Game {

class BalloonBehaviour;
class BombBehaviour;
class BalloonClusterConfiguration;

class BalloonClusterBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_ExplodeDelay = 0.13f;
    static constexpr float c_SinkDistance = 0.9f;
    static constexpr float c_SinkDuration = 0.7f;
    static constexpr float c_SpinReachMargin = 0.25f;

    std::vector<Engine::Ref<BalloonBehaviour>> BalloonBehaviours;
    Engine::Ref<SDK::CycleRotationTween> CycleRotationTween;
    std::shared_ptr<BalloonClusterConfiguration> m_BalloonClusterConfiguration;

    float RealRadius() const { return m_RealRadius; }
    // How far from the cluster's position anything of it (models, their colliders and what the
    // renderer bounds them by) reaches in any turn, at its current scale: the sphere that its
    // spin and its fuse's pulse may wait outside of while it is far from the focus.
    float SpinReach() const;
    void SetRealRadius(float r) { m_RealRadius = r; }

    void Awake() override;
    void OnDestroy() override;

    void Configure(const BalloonClusterSetting& balloonClusterSetting, BalloonClusterBehaviour* preBalloonCluster);
    // The template's name without "BalloonCluster_" and "(Clone)"; none for a shorter name.
    std::optional<std::string> GetClusterType() const;
    void ReplaceBallonToBomb(BombBehaviour& bombBehaviour);
    void OnFuseIgnited();
    void Sink();
    void ExplodeAllBallons();
    void OnBombTriggerEntered(Engine::Vector3 explosionPosition);

    void DeclareWiring(Engine::Wiring& w) const override {
        w.NeedsEach(BalloonBehaviours, "BalloonBehaviours");
        w.Needs(CycleRotationTween, "CycleRotationTween");
    }

private:
    float m_RealRadius = 0.0f;

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

}  // namespace Korvan::Game
