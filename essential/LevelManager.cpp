/*
 * Ties the game states to level choice and saved progress. Start prepares the loader that
 * LevelMode selects, which gives LevelIndex its range, and then subscribes: Restart and Restore
 * load the next level, Win saves the one just played. Loading relies on that preparation having
 * run. The chosen index and record stay here, where AnalyticsBehaviour reads the index for its
 * events.
 */
#include "essential/LevelManager.h"

#include "platform/engine/InstanceRecord.h"

#include "essential/Analytics.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelIndex.h"
#include "essential/LevelLoaders.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/World.h"

namespace Korvan::Essential {

LevelManager* LevelManager::Singleton() { return Engine::InstanceRecord<LevelManager>::Get(); }

void LevelManager::Awake() {
    Analytics::Guarded([&] {
        if (!Engine::InstanceRecord<LevelManager>::RecordFirst(*this))
            Engine::Debug::LogError(Engine::SimpleTypeName<LevelManager>() + " is a Singleton Component.");
        GetWorld().DontDestroyOnLoad(GetEntity());
    });
}

void LevelManager::Start() { Init(); }

void LevelManager::Init() {
    Analytics::Guarded([&] {
        InitLoader();
        auto& o = GameStateObservable::Singleton();
        // Init is public and can run again; without this, handlers from the earlier run would
        // remain and one Restart could load two levels.
        m_Subscriptions.Clear();
        m_Subscriptions.Add(o.Restart, this, &LevelManager::OnRestart);
        m_Subscriptions.Add(o.Restore, this, &LevelManager::OnRestore);
        m_Subscriptions.Add(o.Win, this, &LevelManager::OnWin);
    });
}

void LevelManager::OnDestroy() {
    Analytics::Guarded([&] {
        m_Subscriptions.Clear();
        Engine::InstanceRecord<LevelManager>::Forget(*this);
    });
}

void LevelManager::InitLoader() {
    switch (LevelMode) {
        case Essential::LevelMode::Scene: {
            auto& loader = LevelSceneLoader::Singleton();
            if (loader.m_CanUse) loader.InitLevelIndex(MinRandomLevelIndex);
            break;
        }
        case Essential::LevelMode::LevelData: {
            auto* container = dynamic_cast<ILevelDataContainer*>(LevelDataContainer.Get());
            if (!container) {
                Engine::Debug::LogError("The LevelDataContainer must be inherited from the ILevelDataContainer interface.");
                // An earlier Init may have left the loader usable with other records; with the
                // flag off, LoadNext yields null and -1.
                LevelDataLoader::Singleton().m_CanUse = false;
                return;
            }
            LevelDataLoader::Singleton().Init(container->GetAllLevelData(), MinRandomLevelIndex);
            break;
        }
        case Essential::LevelMode::None: break;
    }
}

void LevelManager::LoadLevel() { Analytics::Guarded([&] { LoadNext(); }); }

void LevelManager::ResetProperties() {
    m_LevelData = nullptr;
    m_LevelIndex = -1;
}

void LevelManager::OnRestart() { Analytics::Guarded([&] { LoadNext(); }); }
void LevelManager::OnRestore() { Analytics::Guarded([&] { LoadNext(); }); }
// Saving leaves m_LevelIndex alone, so the analytics event for the same win names the right level
// whichever subscriber runs first.
void LevelManager::OnWin() { Analytics::Guarded([&] { Save(); }); }

void LevelManager::LoadNext() {
    // Cleared first, so that in mode None, or with an unusable loader, nothing of the previous
    // level remains.
    m_LevelIndex = -1;
    m_LevelData = nullptr;
    if (LevelMode == Essential::LevelMode::Scene)
        m_LevelIndex = LevelSceneLoader::Singleton().LoadNextLevelScene();
    else if (LevelMode == Essential::LevelMode::LevelData)
        m_LevelData = LevelDataLoader::Singleton().LoadNext(m_LevelIndex);
}

void LevelManager::Save() {
    // In mode None this manager has picked no level, so there is no progress to store.
    if (LevelMode != Essential::LevelMode::None) LevelIndex::Singleton().SaveLevelIndexOnLevelSuccessed();
}

}  // namespace Korvan::Essential
