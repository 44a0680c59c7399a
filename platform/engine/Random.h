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

    // The world's generator found once, for a loop that draws many: the very numbers the calls
    // above would give, in the same order (draws through both make one sequence). For use
    // within one step of the world that was current when it was made.
    class Draws {
    public:
        Draws();
        uint32_t NextUInt();
        float Value();
        float Range(float min, float max) { return min + (max - min) * Value(); }

    private:
        uint32_t* m_State;
    };
};

}  // namespace Korvan::Engine
