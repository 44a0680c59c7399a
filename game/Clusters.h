#pragma once
// Builds a level's column of balloon clusters, one per frame from the top down, then raises Ready
// and places the end zone below the column.
#include <memory>
#include <vector>

#include "platform/engine/Event.h"
#include "game/LevelSettingAsset.h"
#include "platform/engine/World.h"

namespace Korvan::Game {

class BalloonClusterBehaviour;

class Clusters : public Engine::Behaviour {
public:
    static constexpr int c_FirstRandomLevel = 16;
    static constexpr int c_LastRandomLevel = 20;
    static constexpr int c_MinRandomClusters = 9;
    static constexpr int c_MaxRandomClustersExclusive = 22;

    std::shared_ptr<LevelSettingAsset> m_LevelSettingAsset;
    std::vector<Engine::Ref<BalloonClusterBehaviour>> m_BalloonClusters;
    int m_RepeatCountLimit = 1;
    int m_RepeatCount = 0;

    void Awake() override;
    void Start() override;

    void Init();
    void Spawn();
    void StartSpawn();
    bool CanSpawn() const { return m_RepeatCount < m_RepeatCountLimit; }
    void OnReady();

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

}  // namespace Korvan::Game
