#include "platform/engine/Random.h"

#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
struct RandomState {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};
// The engine's one generator is per world, so two worlds with two seeds draw independently.
RandomState& Generator() { return World::Current().Context<RandomState>(); }
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint64_t x = seed;
    for (auto& v : Generator().s) v = SplitMix(x);
    if ((Generator().s[0] | Generator().s[1] | Generator().s[2] | Generator().s[3]) == 0) Generator().s[0] = 1;
}

// Each call draws through a generator found for it alone.
uint32_t Random::NextUInt() { return Draws().NextUInt(); }
float Random::Value() { return Draws().Value(); }
float Random::Range(float min, float max) { return Draws().Range(min, max); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

Random::Draws::Draws() : m_State(Generator().s) {}

}  // namespace Korvan::Engine
