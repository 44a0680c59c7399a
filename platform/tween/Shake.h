#pragma once
// The path of a shake: an offset from the origin as a function of progress, with no stored
// points. Point i (0..count) is computed from the seed and i alone, so a shake can be sampled at
// any time (Goto, Restart) and needs no memory of its own. Points 0 and `count` are the origin.
#include <cstdint>

#include "platform/engine/Math.h"

namespace Korvan::Tween {

struct ShakePath {
    uint32_t seed = 0;
    int count = 2;            // segments between the points
    float randomness = 90.0f; // degrees
    bool fadeOut = true;

    // Number of segments for a shake of `vibrato` points per second over `duration`.
    static int SegmentsFor(int vibrato, float duration);

    // Offset at progress p in [0, 1], each axis scaled by `strength`.
    Engine::Vector3 OffsetAt(float p, Engine::Vector3 strength) const;
    // Point i without the strength (a direction of length <= 1).
    Engine::Vector3 Point(int i) const;
};

}  // namespace Korvan::Tween
