/*
 * Turns level thresholds with percent chances into a random yes or no. Either constructor fills
 * the rows; Validate reads the current level, lets RowFor pick the row and draws against its
 * chance. The lookup relies on rows rising by MinLevelIndex, which callers must ensure.
 */
#include "kit/math/LevelProbabilityValidationRule.h"

#include <stdexcept>

#include "essential/LevelManager.h"
#include "kit/math/Random.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

LevelProbabilityValidationRule::LevelProbabilityValidationRule(std::vector<LevelProbabilityValidationArgs> args)
    : m_Args(std::move(args)) {}

LevelProbabilityValidationRule::LevelProbabilityValidationRule(int32_t startLevelIndex, int32_t levelIndexStep,
                                                               int32_t startProbability, int32_t endProbability,
                                                               int32_t probabilityStep) {
    const int32_t span = endProbability - startProbability;
    int32_t rows = 0;
    // A zero step is handled apart because the modulo below would divide by zero.
    if (probabilityStep == 0)
        rows = span == 0 ? 1 : 0;
    else if (span % probabilityStep == 0)
        rows = span / probabilityStep + 1;
    // From 10 to 30 in steps of 10 there are 20 / 10 + 1 = 3 rows. A step pointing away from the
    // end makes the count zero or negative, so no row is added.
    for (int32_t i = 0; i < rows; ++i)
        m_Args.push_back({startLevelIndex + i * levelIndexStep, startProbability + i * probabilityStep});
}

const LevelProbabilityValidationArgs& LevelProbabilityValidationRule::RowFor(int32_t level) const {
    if (m_Args.empty()) throw std::out_of_range("LevelProbabilityValidationRule has no rows to read.");
    // With rows at 1, 5 and 9, level 5 takes the second row and level 12 the last; level 0 matches
    // no span and also takes the last.
    for (size_t i = 0; i + 1 < m_Args.size(); ++i)
        if (m_Args[i].MinLevelIndex <= level && level < m_Args[i + 1].MinLevelIndex) return m_Args[i];
    return m_Args.back();
}

ValidationResult LevelProbabilityValidationRule::Validate() {
    if (m_Args.empty()) throw std::out_of_range("LevelProbabilityValidationRule has no rows to read.");
    const Essential::LevelManager* manager = Essential::LevelManager::Singleton();
    if (!manager) throw NullReferenceException("LevelProbabilityValidationRule: no LevelManager is registered.");
    const int32_t p = RowFor(manager->LevelIndex()).TrueProbability;
    // With p = 30, draws 0 to 29 give true and 30 to 99 give false.
    return ValidationResult(Module::Random::RandomByProbability<bool>({true, false}, {p, 100 - p}), {});
}

}  // namespace Korvan::SDK
