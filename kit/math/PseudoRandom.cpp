#include "kit/math/PseudoRandom.h"

#include <chrono>

namespace Korvan::Common {

namespace {
std::optional<uint32_t> s_ReplaySeed;
uint32_t s_Created = 0;

uint32_t NextSeed() {
    ++s_Created;
    if (s_ReplaySeed) return *s_ReplaySeed ^ (0x9E3779B9u * s_Created);
    return static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) + s_Created;
}
}  // namespace

void PseudoRandom::SetReplaySeed(uint32_t seed) { s_ReplaySeed = seed; }

PseudoRandom::PseudoRandom() : m_Engine(NextSeed()) {}

int PseudoRandom::Next() {
    ++m_Draws;
    return std::uniform_int_distribution<int>(0, 0x7FFFFFFE)(m_Engine);
}

int PseudoRandom::Next(int n) {
    ++m_Draws;
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_Engine);
}

}  // namespace Korvan::Common
