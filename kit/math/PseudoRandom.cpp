#include "kit/math/PseudoRandom.h"

#include <chrono>

namespace Korvan::Common {

PseudoRandom::PseudoRandom()
    : m_Engine(static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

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
