/*
 * Draws distinct integers and points from the engine's shared generator. Range and
 * GetPointOnCircle reject unusable input before drawing, so such calls leave the generator's
 * sequence as it was.
 */
#include "kit/math/Random.h"

#include <algorithm>

#include "kit/math/Circle.h"

namespace Korvan::Module {

std::optional<std::vector<int>> Random::Range(int min, int max, int requirement, bool isSort) {
    // Widened to 64 bits because max - min can overflow an int when the bounds have opposite
    // signs.
    if (min >= max || requirement <= 0 || static_cast<int64_t>(max) - min < requirement) return std::nullopt;
    std::vector<int> result;
    if (requirement == 1) {
        result.push_back(Engine::Random::Range(min, max));
        return result;
    }
    std::vector<int> pool;
    for (int v = min; v < max; ++v) pool.push_back(v);
    int last = static_cast<int>(pool.size()) - 1;
    for (int i = 0; i < requirement; ++i) {
        const int j = Engine::Random::Range(0, last + 1);
        result.push_back(pool[static_cast<size_t>(j)]);
        // The last unused value fills the gap and the pool shrinks, so no value comes twice.
        // Taking index 1 from 0 1 2 3 leaves 0 3 2.
        pool[static_cast<size_t>(j)] = pool[static_cast<size_t>(last)];
        --last;
    }
    if (isSort) std::sort(result.begin(), result.end());
    return result;
}

Engine::Vector3 Random::GetPointOnCircle(Engine::Vector3 center, float radius, Engine::Vector3 axis, float minDegrees,
                                         float maxDegrees) {
    // The negated tests also catch NaN.
    if (!(radius > 0) || !(minDegrees < maxDegrees)) return center;
    return Circle::GetPoint(center, radius, Engine::Random::Range(minDegrees, maxDegrees), axis);
}

Engine::Vector2 Random::GetPointInsideRect(Engine::Vector2 topLeft, Engine::Vector2 bottomRight) {
    const float x = Engine::Random::Range(topLeft.x, bottomRight.x);
    // y grows upwards here, so the bottom corner supplies the lower bound.
    const float y = Engine::Random::Range(bottomRight.y, topLeft.y);
    return {x, y};
}

}  // namespace Korvan::Module
