#pragma once
// Integer sequences.
#include <cstdint>
#include <optional>
#include <vector>

namespace Korvan::Common::Module {

class Numeric {
public:
    static int32_t GetArithmeticProgression(int32_t n, int32_t a1, int32_t d);
    // n items starting at a1 with a common difference d (floored), the last item taking the rest
    // so that they add up to `sum`; none for n < 1.
    static std::optional<std::vector<int32_t>> GetRoughlyArithmeticProgression(int32_t n, int32_t a1, int32_t sum,
                                                                               int32_t& d);
    static int32_t GetGeometricProgression(int32_t n, int32_t a1, int32_t q);
    // Every prime up to max; none below 2.
    static std::optional<std::vector<int32_t>> GetPrimeNumbers(int32_t max);
    // -1 for a negative n.
    static int32_t GetSquareNumbers(int32_t n);
    static int32_t GetTriangularNumber(int32_t n);
    static int32_t GetTermial(int32_t n);
};

}  // namespace Korvan::Common::Module
