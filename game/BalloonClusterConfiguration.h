#pragma once
// The one-time configuration of a cloned cluster: scale, place, fuse, spin, bomb.
#include <optional>
#include <span>
#include <string>

#include "platform/engine/Event.h"
#include "game/BalloonClusterTypes.h"
#include "game/LevelSettingAsset.h"
#include "kit/math/LevelProbabilityValidationRule.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Korvan::SDK {
class CycleRotationTween;
}

namespace Korvan::Game {

class BalloonClusterBehaviour;
class BalloonClusterRotation;

// Chooses the cluster's fuse balloon and puts it first.
class BalloonClusterFuse {
public:
    void Configure(BalloonClusterBehaviour& cluster);
};

class BalloonClusterConfiguration {
public:
    BalloonClusterConfiguration(BalloonClusterBehaviour& cluster, BalloonClusterSetting setting,
                                BalloonClusterBehaviour* preCluster);
    ~BalloonClusterConfiguration();
    void Configure(SDK::CycleRotationTween* cycleRotationTween);

    Engine::Ref<BalloonClusterBehaviour> m_BalloonClusterBehaviour;
    BalloonClusterSetting m_BalloonCLusterSetting;
    Engine::Ref<BalloonClusterBehaviour> m_PreBalloonCluster;
    BalloonClusterFuse m_BalloonClusterFuse;

private:
    // Kept with the cluster, so its Lose subscription ends with the cluster.
    std::unique_ptr<BalloonClusterRotation> m_Rotation;
};

// Places a cluster below the previous one, inside the play column.
class BalloonClusterPosition {
public:
    static constexpr float c_HalfScreenWidth = 1.45f;
    static constexpr float c_FirstY = -2.2f;
    static constexpr float c_MaxYTopOffset = 3.75f;
    static constexpr float c_MinYSpace = 0.5f;
    static constexpr float c_MaxYSpace = 2.1f;
    static constexpr float c_SpaceStep = 0.10666666f;

    BalloonClusterPosition(BalloonClusterBehaviour& cluster, BalloonClusterSetting setting, BalloonClusterBehaviour* preCluster);

    void SetPos();
    Engine::Vector3 GetFirstPos(float scale, float& realRadius) const;
    Engine::Vector3 GetPos(float preClusterPosY, float preClusterRealRadius, float scale, float& realRadius) const;
    float GetPosX(float scale, float& realRadius) const;
    static float GetMinSpace();
    float GetRadius(const std::optional<std::string>& clusterType) const;

    Engine::Ref<BalloonClusterBehaviour> m_BalloonClusterBehaviour;
    BalloonClusterSetting m_BalloonClusterSetting;
    Engine::Ref<BalloonClusterBehaviour> m_PreBalloonClusterBehaviour;
    // The radius of each type, read from the cluster type table.
    const std::span<const BalloonClusterType> r_Radius{BalloonClusterTypes::c_Types};
};

// Sets some clusters spinning (from level index 5) and stops them all on Lose.
class BalloonClusterRotation {
public:
    static constexpr float c_MinSpeed = 30.0f;
    static constexpr float c_MaxSpeed = 90.0f;
    static SDK::LevelProbabilityValidationRule& s_ValidationRule();

    BalloonClusterRotation(BalloonClusterBehaviour& cluster, SDK::CycleRotationTween* cycleRotationTween);
    ~BalloonClusterRotation();
    BalloonClusterRotation(const BalloonClusterRotation&) = delete;
    BalloonClusterRotation& operator=(const BalloonClusterRotation&) = delete;

    bool CanRotate() const;
    static float GetSpeed();
    void OnLose();

    Engine::Ref<BalloonClusterBehaviour> m_BalloonClusterBehaviour;
    Engine::Ref<SDK::CycleRotationTween> m_CycleRotationTween;

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

// Replaces one plain balloon by a bomb in some clusters (from level index 7).
class BombCreater {
public:
    static SDK::LevelProbabilityValidationRule& s_LevelProbabilityValidateRule();

    explicit BombCreater(BalloonClusterBehaviour& cluster);
    void Create();
    bool CanCreate(std::optional<std::string>& clusterType, float& scale) const;

    Engine::Ref<BalloonClusterBehaviour> m_BalloonCluster;
};

}  // namespace Korvan::Game
