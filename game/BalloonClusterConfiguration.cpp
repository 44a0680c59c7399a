/*
 * Sets up one cloned cluster in a fixed order of steps, with random draws for its place, fuse,
 * spin and bomb. The level index widens or narrows the choices: the gap between clusters shrinks
 * as it rises, and spin and bombs wait for their first level. Each cluster is placed from the
 * position and real radius of the one before, so clusters must be configured in order. The
 * position and bomb helpers are used once and dropped, while the rotation object is kept to hear
 * Lose.
 */
#include "game/BalloonClusterConfiguration.h"

#include <algorithm>
#include <cmath>

#include "essential/Analytics.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "game/AssetTree.h"
#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/BombBehaviour.h"
#include "kit/extensions/IEnumerableEx.h"
#include "kit/extensions/TransformEx.h"
#include "kit/math/CommonRandom.h"
#include "kit/tween/CycleRotationTween.h"
#include "platform/engine/Random.h"

namespace Korvan::Game {

using Essential::Analytics;

namespace {
// Throws rather than assume a level, as spacing, spin and bombs all depend on the index.
int CurrentLevelIndex() {
    Essential::LevelManager* levels = Essential::LevelManager::Singleton();
    if (!levels) throw NullReferenceException("there is no LevelManager");
    return levels->LevelIndex();
}
}  // namespace

// --- Configuration ---------------------------------------------------------------------------------

BalloonClusterConfiguration::BalloonClusterConfiguration(BalloonClusterBehaviour& cluster, BalloonClusterSetting setting,
                                                         BalloonClusterBehaviour* preCluster)
    : m_BalloonClusterBehaviour(&cluster), m_BalloonCLusterSetting(std::move(setting)), m_PreBalloonCluster(preCluster) {}

// Defined where BalloonClusterRotation is a complete type, which the unique_ptr needs to delete
// it.
BalloonClusterConfiguration::~BalloonClusterConfiguration() = default;

void BalloonClusterConfiguration::Configure(SDK::CycleRotationTween* cycleRotationTween) {
    Analytics::Guarded([&] {
        BalloonClusterBehaviour& cluster = *m_BalloonClusterBehaviour;
        // Scale comes first because SpinReach, used by both the fuse and the spin, measures the
        // scaled parts. The bomb comes last because it may replace just a balloon that is not the
        // fuse.
        SDK::TransformEx::SetScale(&cluster.GetTransform(), m_BalloonCLusterSetting.Scale);
        BalloonClusterPosition(cluster, m_BalloonCLusterSetting, m_PreBalloonCluster.Get()).SetPos();
        m_BalloonClusterFuse.Configure(cluster);
        m_Rotation = std::make_unique<BalloonClusterRotation>(cluster, cycleRotationTween);
        BombCreater(cluster).Create();
    });
}

// --- Position ----------------------------------------------------------------------------------------

BalloonClusterPosition::BalloonClusterPosition(BalloonClusterBehaviour& cluster, BalloonClusterSetting setting,
                                               BalloonClusterBehaviour* preCluster)
    : m_BalloonClusterBehaviour(&cluster),
      m_BalloonClusterSetting(std::move(setting)),
      m_PreBalloonClusterBehaviour(preCluster) {}

void BalloonClusterPosition::SetPos() {
    Analytics::Guarded([&] {
        float r = 0;
        float scale = m_BalloonClusterSetting.Scale;
        Engine::Vector3 pos = m_PreBalloonClusterBehaviour
                                  ? GetPos(m_PreBalloonClusterBehaviour->GetTransform().Position().y,
                                           m_PreBalloonClusterBehaviour->RealRadius(), scale, r)
                                  : GetFirstPos(scale, r);
        m_BalloonClusterBehaviour->GetTransform().SetPosition(pos);
        // Stored for the next cluster, whose GetPos reads it together with this position.
        m_BalloonClusterBehaviour->SetRealRadius(r);
    });
}

Engine::Vector3 BalloonClusterPosition::GetFirstPos(float scale, float& realRadius) const {
    return {GetPosX(scale, realRadius), c_FirstY, 0};
}

Engine::Vector3 BalloonClusterPosition::GetPos(float preY, float preRadius, float scale, float& realRadius) const {
    // Must come first: GetPosX fills in realRadius, which both bounds use. With preY -2.2, both
    // radii 0.5 and level index 0, upper is -5.95 and lower is -5.3, so the names don't tell which
    // is higher. At -5.3 the new top edge lies 2.1, the minimum space, under the previous bottom
    // edge.
    float x = GetPosX(scale, realRadius);
    // The bounds may come in either order; the draw lies between them.
    float upper = preY + preRadius - realRadius - c_MaxYTopOffset;
    float lower = preY - preRadius - realRadius - GetMinSpace();
    return {x, Engine::Random::Range(upper, lower), 0};
}

float BalloonClusterPosition::GetPosX(float scale, float& realRadius) const {
    realRadius = GetRadius(m_BalloonClusterBehaviour->GetClusterType()) * scale;
    // Taking the radius off keeps the whole circle inside the column: radius 0.5 leaves x between
    // -0.95 and 0.95.
    float half = c_HalfScreenWidth - realRadius;
    return Engine::Random::Range(-half, half);
}

// Level index 0 gives 2.1 and index 5 about 1.57; from about index 15 on the clamp holds it at
// 0.5.
float BalloonClusterPosition::GetMinSpace() {
    return std::clamp(c_MaxYSpace - c_SpaceStep * static_cast<float>(CurrentLevelIndex()), c_MinYSpace, c_MaxYSpace);
}

// A missing or unknown type has radius 0, so the cluster is placed as if it were a point.
float BalloonClusterPosition::GetRadius(const std::optional<std::string>& type) const {
    if (!type) return 0;
    auto it = std::ranges::find(r_Radius, *type, &BalloonClusterType::Name);
    return it == r_Radius.end() ? 0.0f : it->Radius;
}

// --- Fuse ----------------------------------------------------------------------------------------------

void BalloonClusterFuse::Configure(BalloonClusterBehaviour& cluster) {
    Analytics::Guarded([&] {
        auto& balloons = cluster.BalloonBehaviours;
        if (balloons.empty()) return;
        // The size itself must never be drawn, as k is used as an index.
        int k = Engine::Random::Range(0, static_cast<int>(balloons.size()));
        if (!balloons[static_cast<size_t>(k)]) throw NullReferenceException("BalloonClusterFuse: a balloon is missing");
        balloons[static_cast<size_t>(k)]->ChangeToFuse(cluster.GetTransform(), cluster.SpinReach());
        // Done after the fuse is marked, since k refers to the unsorted order. Without a sorted
        // result the order stays as it was.
        if (auto sorted = SDK::IEnumerableEx::CycleSort(balloons, k)) balloons = std::move(*sorted);
    });
}

// --- Rotation ------------------------------------------------------------------------------------------

SDK::LevelProbabilityValidationRule& BalloonClusterRotation::s_ValidationRule() {
    // One rule, built on first use and shared by all clusters.
    static SDK::LevelProbabilityValidationRule rule(BalloonClusterTypes::c_FirstRotationLevelIndex, 2, 40, 70, 10);
    return rule;
}

BalloonClusterRotation::BalloonClusterRotation(BalloonClusterBehaviour& cluster, SDK::CycleRotationTween* tween)
    : m_BalloonClusterBehaviour(&cluster), m_CycleRotationTween(tween) {
    Analytics::Guarded([&] {
        if (CanRotate()) {
            if (!m_CycleRotationTween) throw NullReferenceException("BalloonClusterRotation: the cluster has no CycleRotationTween");
            // Direction and speed are in place before the tween is rebuilt, and the far anchor is
            // set afterwards so that it goes to the new tween.
            m_CycleRotationTween->Clockwise = Common::Module::Random::Sign() == 1;
            m_CycleRotationTween->Speed = Engine::Random::Range(c_MinSpeed, c_MaxSpeed);
            m_CycleRotationTween->RecreateTweener();
            // The spin is a function of its time alone: far from the focus it may wait.
            Tween::Tween spin = m_CycleRotationTween->Tweener();
            spin.SetFarAnchor(cluster.GetTransform(), cluster.SpinReach());
            m_CycleRotationTween->SetEnabled(true);
        }
    });
    // Subscribed whether or not this cluster spins; OnLose copes with a missing tween.
    m_Subscriptions.Add(Essential::GameStateObservable::Singleton().Lose, this, &BalloonClusterRotation::OnLose);
}

BalloonClusterRotation::~BalloonClusterRotation() = default;

bool BalloonClusterRotation::CanRotate() const {
    if (CurrentLevelIndex() < BalloonClusterTypes::c_FirstRotationLevelIndex) return false;
    // A type missing from the table may rotate.
    auto type = m_BalloonClusterBehaviour->GetClusterType();
    const BalloonClusterType* row = type ? BalloonClusterTypes::Find(*type) : nullptr;
    if (row && !row->MayRotate) return false;
    // Asked last, so the rule is run just for clusters whose level and type allow a spin.
    return s_ValidationRule().Validate().IsValid();
}

float BalloonClusterRotation::GetSpeed() { return Engine::Random::Range(c_MinSpeed, c_MaxSpeed); }

void BalloonClusterRotation::OnLose() {
    Analytics::Guarded([&] {
        if (m_CycleRotationTween) m_CycleRotationTween->SetEnabled(false);
    });
}

// --- Bombs -----------------------------------------------------------------------------------------------

SDK::LevelProbabilityValidationRule& BombCreater::s_LevelProbabilityValidateRule() {
    static SDK::LevelProbabilityValidationRule rule(BalloonClusterTypes::c_FirstBombLevelIndex, 2, 20, 80, 10);
    return rule;
}

BombCreater::BombCreater(BalloonClusterBehaviour& cluster) : m_BalloonCluster(&cluster) {}

void BombCreater::Create() {
    Analytics::Guarded([&] {
        std::optional<std::string> type;
        float scale = 1;
        // Checked before anything is instantiated, so a refusal leaves no stray bomb in the world.
        if (!CanCreate(type, scale)) return;
        BombBehaviour& tpl = AssetTree::Require(AssetTree::Tree().BombTemplate, "BombTemplate");
        BombBehaviour* bomb = Engine::Instantiate(tpl);
        m_BalloonCluster->ReplaceBallonToBomb(*bomb);
        SDK::TransformEx::SetScale(&bomb->GetTransform(), scale);
    });
}

// Both outputs are reset first, so a refusal by level leaves no type and scale 1. Unlike in
// CanRotate, a type missing from the table is refused, because the bomb's scale comes from its
// row.
bool BombCreater::CanCreate(std::optional<std::string>& clusterType, float& scale) const {
    clusterType.reset();
    scale = 1;
    if (CurrentLevelIndex() < BalloonClusterTypes::c_FirstBombLevelIndex) return false;
    clusterType = m_BalloonCluster->GetClusterType();
    if (!clusterType) return false;
    const BalloonClusterType* row = BalloonClusterTypes::Find(*clusterType);
    if (!row || !row->BombScale) return false;
    scale = *row->BombScale;
    return s_LevelProbabilityValidateRule().Validate().IsValid();
}

}  // namespace Korvan::Game
