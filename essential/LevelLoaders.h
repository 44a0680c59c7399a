#pragma once
// Levels as data records (LevelDataLoader) or as scenes after "Main" (LevelSceneLoader).
#include <cstdint>
#include <optional>
#include <vector>

#include "essential/LevelManager.h"

namespace Korvan::Engine {
struct ContextAccess;
}

namespace Korvan::Essential {

class LevelDataLoader {
public:
    static LevelDataLoader& Singleton();

    // `allLevelData` absent (nullopt) is the "missing array" case. Records that fail
    // verification leave the loader unusable until a later Init succeeds.
    void Init(std::optional<std::vector<ILevelData*>> allLevelData, int32_t minRandomLevelIndex);
    // The next record and its index; null and -1, choosing and storing nothing, while unusable.
    ILevelData* LoadNext(int32_t& levelIndex);
    ILevelData* Load(int32_t levelIndex) const;
    bool VerifyLevelData(int32_t& levelCount) const;

    bool m_CanUse = false;
    std::optional<std::vector<ILevelData*>> m_AllLevelData;
    int32_t m_LevelCount = 0;

private:
    friend struct Engine::ContextAccess;
    LevelDataLoader() = default;
};

class LevelSceneLoader {
public:
    static LevelSceneLoader& Singleton();

    void Init(int32_t minRandomLevelIndex);
    void SetSceneCount();
    bool VerifyBuildSettings() const;
    void InitLevelIndex(int32_t minRandomLevelIndex);
    // The chosen build index, or -1 when the scene list is unusable.
    int32_t LoadNextLevelScene();
    void Load(int32_t levelIndex) const;

    bool m_CanUse = false;
    int32_t m_SceneCount = 0;
    int32_t m_MinLevelIndex = 0;
    int32_t m_LevelCount = 0;
    int32_t m_MaxLevelIndex = 0;

private:
    friend struct Engine::ContextAccess;
    LevelSceneLoader();
};

}  // namespace Korvan::Essential
