/*
 * Turns a level index into a level, either by handing out a data record or by loading a scene.
 * Each loader checks its source, keeps the verdict in m_CanUse and gives LevelIndex the range to
 * pick from: records start at 0, scenes at 1. Both write to the same LevelIndex, so the range set
 * last is the one in force.
 */
#include "essential/LevelLoaders.h"

#include <algorithm>

#include "essential/LevelIndex.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace Korvan::Essential {

LevelDataLoader& LevelDataLoader::Singleton() { return Engine::World::Current().Context<LevelDataLoader>(); }

void LevelDataLoader::Init(std::optional<std::vector<ILevelData*>> allLevelData, int32_t minRandomLevelIndex) {
    m_AllLevelData = std::move(allLevelData);
    // The count is filled in even when a null record fails the check, so m_CanUse, not
    // m_LevelCount, tells whether the records can be used.
    m_CanUse = VerifyLevelData(m_LevelCount);
    if (!m_CanUse) return;
    auto& index = LevelIndex::Singleton();
    index.m_MinLevelIndex = 0;
    index.m_MinRandomLevelIndex = minRandomLevelIndex;
    // Five records give indices 0 to 4, which are also the positions Load reads in the vector.
    index.CreateArray(0, m_LevelCount);
}

bool LevelDataLoader::VerifyLevelData(int32_t& levelCount) const {
    levelCount = 0;
    if (!m_AllLevelData) {
        Engine::Debug::LogError("AllLevelData can not be null.");
        return false;
    }
    if (m_AllLevelData->empty()) {
        Engine::Debug::LogError("At least on item in AllLevelData.");
        return false;
    }
    levelCount = static_cast<int32_t>(m_AllLevelData->size());
    if (std::find(m_AllLevelData->begin(), m_AllLevelData->end(), nullptr) != m_AllLevelData->end()) {
        Engine::Debug::LogError("Some item of AllLevelData is null.");
        return false;
    }
    return true;
}

ILevelData* LevelDataLoader::LoadNext(int32_t& levelIndex) {
    if (!m_CanUse) {
        levelIndex = -1;
        return nullptr;
    }
    levelIndex = LevelIndex::Singleton().GetNextLevelIndex();
    return Load(levelIndex);
}

ILevelData* LevelDataLoader::Load(int32_t i) const {
    // The index may come from a caller or from a range that was not set here, so the bounds are
    // checked before the vector is read.
    if (!m_CanUse || !m_AllLevelData || m_LevelCount <= 0 || i < 0 || i >= m_LevelCount) return nullptr;
    return (*m_AllLevelData)[static_cast<size_t>(i)];
}

LevelSceneLoader& LevelSceneLoader::Singleton() { return Engine::World::Current().Context<LevelSceneLoader>(); }

LevelSceneLoader::LevelSceneLoader() {
    // The count must come first: VerifyBuildSettings judges m_SceneCount, which is 0 until then
    // and would fail.
    SetSceneCount();
    m_CanUse = VerifyBuildSettings();
}

void LevelSceneLoader::SetSceneCount() { m_SceneCount = Engine::World::Current().SceneCount(); }

bool LevelSceneLoader::VerifyBuildSettings() const {
    if (m_SceneCount <= 0) {
        Engine::Debug::LogError("Main Scene and Level Scenes must be add to BuildSettings.");
        return false;
    }
    if (Engine::World::Current().SceneName(0) != "Main") {
        Engine::Debug::LogError("The name of the 0 SceneBuildIndex must be 'Main' in the BuildSettings.");
        return false;
    }
    if (m_SceneCount == 1) {
        Engine::Debug::LogError("At least one Level Scene is required.");
        return false;
    }
    return true;
}

void LevelSceneLoader::Init(int32_t minRandomLevelIndex) {
    if (m_CanUse) InitLevelIndex(minRandomLevelIndex);
}

void LevelSceneLoader::InitLevelIndex(int32_t minRandomLevelIndex) {
    m_MinLevelIndex = 1;
    // Build index 0 is the Main scene, so six scenes make five levels, 1 to 5, and the level count
    // equals the last index.
    m_LevelCount = m_MaxLevelIndex = m_SceneCount - 1;
    auto& index = LevelIndex::Singleton();
    index.m_MinRandomLevelIndex = minRandomLevelIndex;
    index.m_MinLevelIndex = 1;
    index.CreateArray(1, m_SceneCount - 1);
}

int32_t LevelSceneLoader::LoadNextLevelScene() {
    if (!m_CanUse) return -1;
    int32_t i = LevelIndex::Singleton().GetNextLevelIndex();
    Load(i);
    return i;
}

void LevelSceneLoader::Load(int32_t i) const {
    // With six scenes, 1 to 5 are loaded; 0, the Main scene, and 6 are ignored.
    if (m_CanUse && i >= m_MinLevelIndex && i <= m_MaxLevelIndex) Engine::World::Current().LoadScene(i);
}

}  // namespace Korvan::Essential
