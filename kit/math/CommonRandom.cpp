/*
 * Draws signs from a generator held in the current world's context.
 */
#include "kit/math/CommonRandom.h"

#include "platform/engine/World.h"

namespace Korvan::Common::Module {

namespace {
struct SignRandom {
    PseudoRandom random;
};
}  // namespace

PseudoRandom& Random::m_SignRandom() { return Engine::World::Current().Context<SignRandom>().random; }

// Bit 1 of the draw is worth 0 or 2, so subtracting 1 gives -1 or +1.
int Random::Sign() { return (m_SignRandom().Next() & 2) - 1; }

}  // namespace Korvan::Common::Module
