#pragma once
// A level-indexed table of percent chances that answers a random yes or no for the current level
// (LevelManager's level index).
#include <cstdint>
#include <vector>

#include "kit/math/ValidationRule.h"

namespace Korvan::SDK {

struct LevelProbabilityValidationArgs {
    int32_t MinLevelIndex = 0;    // first level index of the row
    int32_t TrueProbability = 0;  // percent
};

class LevelProbabilityValidationRule : public ValidationRule {
public:
    // Rows ordered by rising MinLevelIndex, taken as they are.
    explicit LevelProbabilityValidationRule(std::vector<LevelProbabilityValidationArgs> args);
    // Rows from startProbability to endProbability in steps of probabilityStep, one every
    // levelIndexStep levels from startLevelIndex; no rows when the span is not a whole number of
    // steps.
    LevelProbabilityValidationRule(int32_t startLevelIndex, int32_t levelIndexStep, int32_t startProbability,
                                   int32_t endProbability, int32_t probabilityStep);

    const std::vector<LevelProbabilityValidationArgs>& Args() const { return m_Args; }

    // Valid with the chance of the current level's row: the row whose span holds the level,
    // else the last row. Fails (std::out_of_range) without rows, and with a
    // NullReferenceException when no LevelManager is registered.
    ValidationResult Validate() override;
    // The row for a level index (the same choice as Validate).
    const LevelProbabilityValidationArgs& RowFor(int32_t levelIndex) const;

private:
    std::vector<LevelProbabilityValidationArgs> m_Args;
};

}  // namespace Korvan::SDK
