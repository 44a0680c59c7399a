#include "kit/math/CommonRandom.h"

namespace Korvan::Common::Module {

PseudoRandom& Random::m_SignRandom() {
    static PseudoRandom random;
    return random;
}

int Random::Sign() { return (m_SignRandom().Next() & 2) - 1; }

}  // namespace Korvan::Common::Module
