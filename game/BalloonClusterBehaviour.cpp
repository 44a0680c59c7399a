/*
 * Ties the balloons of one cluster together. Awake subscribes to each balloon, and Configure hands
 * the set-up to a BalloonClusterConfiguration that the cluster keeps. After that the balloons'
 * events drive it, and delayed calls carry the effects back to them. The burst chain follows the
 * order of BalloonBehaviours, which the configuration rearranges so that the fuse comes first.
 */
#include "game/BalloonClusterBehaviour.h"

#include <algorithm>
#include <cmath>

#include "essential/Analytics.h"
#include "essential/DelayTimer.h"
#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterConfiguration.h"
#include "game/BombBehaviour.h"
#include "kit/extensions/IEnumerableEx.h"
#include "kit/tween/CycleRotationTween.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Require.h"
#include "platform/tween/Tween.h"

namespace Korvan::Game {

using Essential::Analytics;

void BalloonClusterBehaviour::Awake() {
    Analytics::Guarded([&] {
        for (auto& b : BalloonBehaviours) {
            if (!b) throw NullReferenceException("BalloonClusterBehaviour: a balloon is missing");
            m_Subscriptions.Add(b->FuseIgnited, this, &BalloonClusterBehaviour::OnFuseIgnited);
            m_Subscriptions.Add(b->BombTriggerEntered, this, &BalloonClusterBehaviour::OnBombTriggerEntered);
        }
    });
}

void BalloonClusterBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        Tween::KillTweensOf(&GetTransform());
        // Dropping the configuration also drops its rotation object, and with that the
        // subscription to Lose.
        m_BalloonClusterConfiguration.reset();
    });
}

void BalloonClusterBehaviour::Configure(const BalloonClusterSetting& setting, BalloonClusterBehaviour* pre) {
    Analytics::Guarded([&] {
        m_BalloonClusterConfiguration = std::make_shared<BalloonClusterConfiguration>(*this, setting, pre);
        m_BalloonClusterConfiguration->Configure(CycleRotationTween.Get());
    });
}

float BalloonClusterBehaviour::SpinReach() const {
    const Engine::Transform& root = GetTransform();
    const Engine::Vector3 centre = root.Position();
    float reach = 0;
    // A part of world scale s fits in a sphere of s around its position: unit meshes reach 0.75
    // of their scale with the outline on top, sphere colliders 0.5.
    auto visit = [&](auto& self, const Engine::Transform& t) -> void {
        const Engine::Vector3 s = t.LossyScale();
        const float size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        // Turning about the root keeps a part's distance to it, so one measurement holds for any
        // angle. A part 1.2 away with scale 0.5 reaches 1.7, and the margin makes that 1.95. The
        // cluster's scale must be set beforehand.
        reach = std::max(reach, Engine::Vector3::Distance(t.Position(), centre) + size);
        for (const Engine::Transform* child : t.Children()) self(self, *child);
    };
    visit(visit, root);
    return reach + c_SpinReachMargin;
}

// Cuts 15 characters without checking what they are: BalloonCluster_X(Clone) gives X, and a name
// of exactly 15 characters gives an empty type, not none.
std::optional<std::string> BalloonClusterBehaviour::GetClusterType() const {
    constexpr size_t c_Prefix = 15;  // "BalloonCluster_"
    const std::string& name = GetEntity().Name();
    if (name.size() < c_Prefix) return std::nullopt;
    std::string type = name.substr(c_Prefix);
    for (size_t at; (at = type.find("(Clone)")) != std::string::npos;) type.erase(at, 7);
    return type;
}

void BalloonClusterBehaviour::ReplaceBallonToBomb(BombBehaviour& bomb) {
    Analytics::Guarded([&] {
        // The fuse is left out, since replacing it would leave nothing to light the chain. It must
        // therefore be chosen before this call.
        std::vector<BalloonBehaviour*> plain;
        for (auto& b : BalloonBehaviours)
            if (b && !b->IsFuse()) plain.push_back(b.Get());
        if (BalloonBehaviour* chosen = Common::SDK::IEnumerableEx::Random(plain)) chosen->ToBomb(bomb);
    });
}

void BalloonClusterBehaviour::OnFuseIgnited() {
    Analytics::Guarded([&] {
        Sink();
        ExplodeAllBallons();
    });
}

void BalloonClusterBehaviour::Sink() {
    Analytics::Guarded([&] {
        float y = GetTransform().Position().y;
        Tween::MoveY(GetTransform(), y - c_SinkDistance, c_SinkDuration).SetEase(Tween::Ease::OutBack);
    });
}

void BalloonClusterBehaviour::ExplodeAllBallons() {
    Analytics::Guarded([&] {
        for (size_t i = 0; i < BalloonBehaviours.size(); ++i) {
            // Balloon 0 bursts without delay, balloon 4 after 0.52 s. One replaced by a bomb keeps
            // its turn, but its Explode returns early, which leaves a silent gap in the chain.
            BalloonBehaviour& b = Engine::Require(BalloonBehaviours[i], "a balloon of the cluster");
            b.ShrinkBomb();
            b.SetChainStep(static_cast<int>(i));
            Essential::DelayTimer::Create(static_cast<float>(i) * c_ExplodeDelay, Engine::Callback<>(&b, &BalloonBehaviour::Explode));
        }
    });
}

void BalloonClusterBehaviour::OnBombTriggerEntered(Engine::Vector3 explosionPosition) {
    Analytics::Guarded([&] {
        for (auto& b : BalloonBehaviours)
            if (b) b->ImpactByBomb(explosionPosition);
    });
}

}  // namespace Korvan::Game
