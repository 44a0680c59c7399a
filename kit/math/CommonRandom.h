#pragma once
// A fair random sign from a generator of its own (not the engine's). (Korvan::Module::Random, in
// Random.h, is the other class of this name.)
#include "kit/math/PseudoRandom.h"

namespace Korvan::Common::Module {

class Random {
public:
    // -1 or +1.
    static int Sign();
    // Created on first use, seeded from the clock.
    static PseudoRandom& m_SignRandom();
};

}  // namespace Korvan::Common::Module
