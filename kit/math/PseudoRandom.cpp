/*
 * Supplies Mersenne Twister generators and their starting seeds. The default constructor calls
 * NextSeed, which counts the generators made in the current world and mixes that count into the
 * replay seed or the clock. A replay seed affects only generators default-constructed after it is
 * set.
 */
#include "kit/math/PseudoRandom.h"

#include <chrono>

#include "platform/engine/World.h"

namespace Korvan::Common {

namespace {
// The seeding of a world's generators: its replay seed and how many it has made.
struct Seeding {
    std::optional<uint32_t> s_ReplaySeed;
    uint32_t s_Created = 0;
};

uint32_t ClockSeed() { return static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()); }

uint32_t NextSeed() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return ClockSeed();
    Seeding& s = world->Context<Seeding>();
    // Clock-seeded generators count too, so a replay must set its seed at the same point in the
    // order of creation.
    ++s.s_Created;
    // The multiplier is odd, so different counts give different seeds.
    if (s.s_ReplaySeed) return *s.s_ReplaySeed ^ (0x9E3779B9u * s.s_Created);
    return ClockSeed() + s.s_Created;
}
}  // namespace

void PseudoRandom::SetReplaySeed(uint32_t seed) {
    Seeding& s = Engine::World::Current().Context<Seeding>();
    s.s_ReplaySeed = seed;
}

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
