#pragma once
// Random choices on the engine's shared generator: weighted picks, distinct integers, points on a
// circle and inside a rectangle. (Korvan::Common::Module::Random, in CommonRandom.h, is the other
// class of this name.)
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace Korvan::Module {

class Random {
public:
    // One target, chosen with the given percent chances: a draw r in [0, 100) picks the first
    // target whose running sum of chances exceeds r. T's default when the arrays are missing, of
    // different lengths, or the chances add up to r or less.
    template <class T>
    static T RandomByProbability(const std::vector<T>& targets, const std::vector<int>& probabilities) {
        if (targets.size() != probabilities.size()) return T{};
        const int r = Engine::Random::Range(0, 100);
        int sum = 0;
        for (size_t i = 0; i < targets.size(); ++i) {
            sum += probabilities[i];
            if (sum > r) return targets[i];
        }
        return T{};
    }
    template <class T>
    static T RandomByProbability(const std::vector<T>* targets, const std::vector<int>* probabilities) {
        if (!targets || !probabilities) return T{};
        return RandomByProbability(*targets, *probabilities);
    }

    // A key of `data` (pairs of key and percent chance, walked in their order), chosen as above;
    // false (result = default) when data is missing or its non-negative chances do not add up to
    // exactly 100, or when no entry is chosen.
    template <class R, class K>
        requires std::ranges::input_range<R>
    static bool RandomByProbability(const R* data, K& result) {
        result = K{};
        if (!data) return false;
        int total = 0;
        for (const auto& [key, chance] : *data)
            if (chance >= 0) total += chance;
        if (total != 100) return false;
        const int r = Engine::Random::Range(0, 100);
        int sum = 0;
        for (const auto& [key, chance] : *data) {
            sum += chance;
            if (sum > r) {
                result = key;
                return true;
            }
        }
        return false;
    }

    // `requirement` distinct integers from [min, max), drawn without replacement (sorted when
    // `isSort`); none when min >= max, requirement <= 0 or the range is too small.
    static std::optional<std::vector<int>> Range(int min, int max, int requirement, bool isSort);

    // A point on the circle about `axis` at an angle drawn from [minDegrees, maxDegrees]; the
    // centre for a radius not above 0 or an empty angle range.
    static Engine::Vector3 GetPointOnCircle(Engine::Vector3 center, float radius, Engine::Vector3 axis, float minDegrees,
                                            float maxDegrees);
    // x drawn from [topLeft.x, bottomRight.x], then y from [bottomRight.y, topLeft.y].
    static Engine::Vector2 GetPointInsideRect(Engine::Vector2 topLeft, Engine::Vector2 bottomRight);
};

}  // namespace Korvan::Module
