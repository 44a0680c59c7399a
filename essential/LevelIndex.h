#pragma once
// The level selection rule and the stored progress ("SucceedLevelIndexKey": the highest level
// index passed).
#include <cstdint>
#include <vector>

namespace Korvan::Engine {
struct ContextAccess;
}

namespace Korvan::Essential {

class LevelIndex {
public:
    static constexpr const char* c_SucceedLevelIndexKey = "SucceedLevelIndexKey";

    static LevelIndex& Singleton();

    void Init(int32_t _MinLevelIndex, int32_t _LevelCount, int32_t _MinRandomLevelIndex);
    void CreateArray(int32_t _MinLevelIndex, int32_t _LevelCount);
    // The next level: the one after the highest passed, or a random one once all are passed.
    int32_t GetNextLevelIndex();
    void SaveLevelIndexOnLevelSuccessed();
    bool IsFirstLaunch() const;
    void InitializeSuccessLevelIndexValue();
    bool IsAllLevelsSuccessed() const;
    int32_t GetOrderlyLevelIndex() const;
    int32_t GetRandomLevelIndex() const;

    int32_t m_MinLevelIndex = 0;
    int32_t m_MaxLevelIndex = 0;
    int32_t m_MinRandomLevelIndex = 0;
    std::vector<int32_t> m_LevelIndexArray;
    int32_t m_CurrentLevelIndex = 0;
    int32_t m_SucceedLevelIndexValue = 0;

private:
    friend struct Engine::ContextAccess;
    LevelIndex() = default;
};

}  // namespace Korvan::Essential
