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
        // Inline: a burst of particles draws a few dozen numbers at a time.
        uint32_t NextUInt() {
            uint32_t* s = m_State;
            const uint32_t result = Rotl(s[1] * 5, 7) * 9;
            const uint32_t t = s[1] << 9;
            s[2] ^= s[0];
            s[3] ^= s[1];
            s[1] ^= s[2];
            s[0] ^= s[3];
            s[2] ^= t;
            s[3] = Rotl(s[3], 11);
            return result;
        }
        float Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f); }
        float Range(float min, float max) { return min + (max - min) * Value(); }

    private:
        static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
        uint32_t* m_State;
    };
};

}  // namespace Korvan::Engine
