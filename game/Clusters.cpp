/*
 * Spawns the level's clusters from its settings and, once the column is complete, records its
 * lowest height and moves the game to Ready. Awake fixes the list of settings and its length, and
 * Start begins a chain in which Spawn sets a timer, StartSpawn adds one cluster and calls Spawn
 * again. When the count is reached, Spawn finishes the column instead. OnReady then places the end
 * zone from the height that Spawn stored in Shared.
 */
#include "game/Clusters.h"

#include <algorithm>

#include "essential/Analytics.h"
#include "essential/DelayTimer.h"
#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "game/AssetTree.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/Clouds.h"
#include "game/EndBehaviour.h"
#include "game/Shared.h"
#include "kit/extensions/TransformEx.h"
#include "platform/engine/Random.h"
#include "platform/engine/Require.h"

namespace Korvan::Game {

using Essential::Analytics;

void Clusters::Awake() {
    Analytics::Guarded([&] { Init(); });
}

void Clusters::Start() {
    Analytics::Guarded([&] {
        // Subscribed before the chain begins, because its last step triggers the Ready that
        // OnReady waits for.
        m_Subscriptions.Add(Essential::GameStateObservable::Singleton().Ready, this, &Clusters::OnReady);
        Spawn();
    });
}

void Clusters::Init() {
    Essential::LevelManager* levels = Essential::LevelManager::Singleton();
    if (!levels) throw NullReferenceException("Clusters: there is no LevelManager");
    if (!m_LevelSettingAsset) throw NullReferenceException("Clusters: the level has no LevelSettingAsset");
    int level = levels->LevelIndex();
    if (level >= c_FirstRandomLevel && level <= c_LastRandomLevel) {
        auto& pool = AssetTree::Tree().BalloonClusterTemplates;
        // The upper bound is exclusive, so a random level has 9 to 21 clusters.
        int n = Engine::Random::Range(c_MinRandomClusters, c_MaxRandomClustersExclusive);
        std::vector<BalloonClusterSetting> drawn(static_cast<size_t>(n));
        for (auto& s : drawn) {
            if (pool.empty()) throw NullReferenceException("AssetTree.BalloonClusterTemplates is empty");
            s.BalloonClusterTemplate = pool[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];
            s.Scale = Engine::Random::Range(0.5f, 1.0f);
        }
        // Replacing the asset's own list lets StartSpawn treat random and authored levels alike.
        // The asset is held by shared_ptr, so its other holders see the drawn list too.
        m_LevelSettingAsset->BalloonClusterSettings = std::move(drawn);
    }
    m_RepeatCountLimit = static_cast<int>(m_LevelSettingAsset->BalloonClusterSettings.size());
    // Clouds reads this count to decide how deep to lay its clouds.
    Clouds::s_BalloonClusterCount() = m_RepeatCountLimit;
}

void Clusters::Spawn() {
    if (CanSpawn()) {
        // Going through a timer returns control to the engine between clusters, so the work is
        // spread out and the calls do not nest.
        Essential::DelayTimer::Create(0.001f, Engine::Callback<>(this, &Clusters::StartSpawn));
        return;
    }
    // A level without clusters has no lowest height; such level files are refused when loaded.
    if (m_BalloonClusters.empty()) throw Exception("Clusters: the level spawned no cluster, so it cannot become Ready");
    float lowest = Engine::Require(m_BalloonClusters.front(), "the first cluster").GetTransform().Position().y;
    // Takes the minimum over the whole column, so the result does not depend on the last cluster
    // being the lowest.
    for (auto& c : m_BalloonClusters) lowest = std::min(lowest, Engine::Require(c, "a spawned cluster").GetTransform().Position().y);
    // Must be stored before the update to Ready below, since OnReady computes the end zone's
    // height from it.
    Shared::s_LastBalloonClusterY() = lowest;
    auto& info = Essential::GameStateInfo::Singleton();
    // Any other state is left as it is, so finishing the column cannot pull the game back to Ready
    // from, say, Playing.
    if (info.State == Essential::GameState::Restart || info.State == Essential::GameState::Restore)
        info.Update(Essential::GameState::Ready);
}

void Clusters::StartSpawn() {
    Analytics::Guarded([&] {
        if (m_RepeatCount >= m_RepeatCountLimit) return;
        const BalloonClusterSetting& setting = m_LevelSettingAsset->BalloonClusterSettings.at(static_cast<size_t>(m_RepeatCount));
        if (!setting.BalloonClusterTemplate) throw NullReferenceException("Clusters: a cluster setting has no template");
        BalloonClusterBehaviour* clone = Engine::Instantiate(*setting.BalloonClusterTemplate);
        // Read before the clone is appended; afterwards back() would be the clone itself. The
        // first cluster gets null.
        BalloonClusterBehaviour* previous = m_BalloonClusters.empty() ? nullptr : m_BalloonClusters.back().Get();
        m_BalloonClusters.emplace_back(clone);
        clone->Configure(setting, previous);
        // Counted after Configure succeeds. An exception above skips this and the Spawn below,
        // which ends the chain without reaching Ready.
        ++m_RepeatCount;
        Spawn();
    });
}

void Clusters::OnReady() {
    Analytics::Guarded([&] {
        EndBehaviour& tpl = AssetTree::Require(AssetTree::Tree().EndTemplate, "EndTemplate");
        EndBehaviour* end = Engine::Instantiate(tpl);
        SDK::TransformEx::Reset(&end->GetTransform());
        SDK::TransformEx::SetPosY(&end->GetTransform(), Shared::s_LastBalloonClusterY() - Shared::c_EndYOffset);
    });
}

}  // namespace Korvan::Game
