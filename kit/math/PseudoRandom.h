#pragma once
// A pseudo-random generator of its own (not the engine's shared one), seeded from the clock.
#include <cstdint>
#include <optional>
#include <random>

namespace Korvan::Common {

class PseudoRandom {
public:
    // Seeded from the clock, or, after SetReplaySeed, from that seed and the order of creation,
    // so a run started with the same seed replays the same draws.
    PseudoRandom();
    static void SetReplaySeed(uint32_t seed);
    explicit PseudoRandom(uint32_t seed) : m_Engine(seed) {}

    // A non-negative integer below 2^31 - 1.
    int Next();
    // An integer in [0, n); 0 when n <= 0.
    int Next(int n);
    void Reseed(uint32_t seed) { m_Engine.seed(seed); }
    // Numbers drawn so far.
    uint64_t DrawCount() const { return m_Draws; }

private:
    std::mt19937 m_Engine;
    uint64_t m_Draws = 0;
};

}  // namespace Korvan::Common
