/*
 * Picks the next level and keeps the player's progress in the preferences. The range has to be set
 * first, by Init or by a loader; GetNextLevelIndex then reads the stored index and picks in order
 * or at random, and SaveLevelIndexOnLevelSuccessed stores that pick once the level is passed.
 */
#include "essential/LevelIndex.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"

namespace Korvan::Essential {

LevelIndex& LevelIndex::Singleton() { return Engine::World::Current().Context<LevelIndex>(); }

void LevelIndex::Init(int32_t first, int32_t count, int32_t minRandom) {
    m_MinLevelIndex = first;
    m_MinRandomLevelIndex = minRandom;
    CreateArray(first, count);
}

void LevelIndex::CreateArray(int32_t first, int32_t count) {
    // A rejected range leaves the array and the maximum as they were. First 1 and count 5 give 1
    // to 5, maximum 5.
    if (first < 0 || count < 1) return;
    m_LevelIndexArray.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) m_LevelIndexArray[static_cast<size_t>(i)] = first + i;
    m_MaxLevelIndex = m_LevelIndexArray.back();
}

bool LevelIndex::IsFirstLaunch() const { return !Engine::Prefs::HasKey(c_SucceedLevelIndexKey); }

void LevelIndex::InitializeSuccessLevelIndexValue() {
    // One below the first level, so that the orderly pick starts there: with minimum 1, 0 is
    // stored and 1 comes next.
    m_SucceedLevelIndexValue = m_MinLevelIndex - 1;
    Engine::Prefs::SetInt(c_SucceedLevelIndexKey, m_SucceedLevelIndexValue);
}

// A stored index beyond the last level (left by a version with more levels) counts as all levels
// passed: the player keeps getting levels, and the stored progress is kept as it is.
bool LevelIndex::IsAllLevelsSuccessed() const { return m_SucceedLevelIndexValue >= m_MaxLevelIndex; }

int32_t LevelIndex::GetOrderlyLevelIndex() const { return std::max(m_SucceedLevelIndexValue + 1, m_MinLevelIndex); }

int32_t LevelIndex::GetRandomLevelIndex() const {
    int32_t low = std::max(m_MinLevelIndex, m_MinRandomLevelIndex);
    // With levels 1 to 5, a random minimum of 3 stays 3, while 9 is brought down to 5.
    low = std::min(low, m_MaxLevelIndex);
    return Engine::Random::Range(low, m_MaxLevelIndex + 1);
}

int32_t LevelIndex::GetNextLevelIndex() {
    if (IsFirstLaunch()) InitializeSuccessLevelIndexValue();
    m_SucceedLevelIndexValue = Engine::Prefs::GetInt(c_SucceedLevelIndexKey, 0);
    m_CurrentLevelIndex = IsAllLevelsSuccessed() ? GetRandomLevelIndex() : GetOrderlyLevelIndex();
    return m_CurrentLevelIndex;
}

void LevelIndex::SaveLevelIndexOnLevelSuccessed() {
    // A random replay must not lower the progress: with 10 stored and level 4 won, nothing is
    // written.
    if (m_SucceedLevelIndexValue < m_CurrentLevelIndex) Engine::Prefs::SetInt(c_SucceedLevelIndexKey, m_CurrentLevelIndex);
}

}  // namespace Korvan::Essential
