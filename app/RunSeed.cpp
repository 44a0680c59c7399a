/*
 * Picks the seed for a run, the one given or else clock ticks cut to 32 bits, and starts both
 * generators from it.
 */
#include "app/RunSeed.h"

#include <chrono>

#include "kit/math/PseudoRandom.h"
#include "platform/engine/Random.h"

namespace Korvan::App {
uint32_t SeedRun(std::optional<uint32_t> seed) {
    uint32_t s = seed.value_or(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine::Random::InitState(s);
    Common::PseudoRandom::SetReplaySeed(s);
    return s;
}
}  // namespace Korvan::App
