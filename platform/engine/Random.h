#pragma once
// The engine's shared random generator (xoshiro128**). Seedable so a run can be replayed.
#include <cstdint>

namespace Korvan::Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [min, max) (min when max <= min).
    static int Range(int min, int max);
    // Float in [min, max], both included.
    static float Range(float min, float max);
    // Float in [0, 1], both included.
    static float Value();
    static uint32_t NextUInt();
};

}  // namespace Korvan::Engine
