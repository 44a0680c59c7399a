/*
 * Computes terms and lists of integer sequences, keeping no state between calls. Rejected input
 * shows in the return value: nullopt from the list functions, -1 from the square and triangular
 * ones. The progression and triangular products are formed in int32_t, so callers must keep them
 * within that range.
 */
#include "kit/math/Numeric.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Common::Module {

// n counts from 1, so n = 1 gives a1 itself.
int32_t Numeric::GetArithmeticProgression(int32_t n, int32_t a1, int32_t d) { return a1 + d * (n - 1); }

std::optional<std::vector<int32_t>> Numeric::GetRoughlyArithmeticProgression(int32_t n, int32_t a1, int32_t sum,
                                                                             int32_t& d) {
    d = 0;
    if (n == 1) return std::vector<int32_t>{a1};
    if (n < 1) return std::nullopt;
    // Solves sum = n * a1 + d * n * (n - 1) / 2 for d. With n = 4, a1 = 1, sum = 12 that is 16 /
    // 12, floored to 1: the items are 1, 2, 3 and a last 6.
    d = static_cast<int32_t>(std::floor(static_cast<float>((sum - n * a1) * 2) / static_cast<float>(n * (n - 1))));
    std::vector<int32_t> items;
    int32_t total = 0;
    for (int32_t i = 0; i < n - 1; ++i) {
        items.push_back(a1 + d * i);
        total += items.back();
    }
    items.push_back(sum - total);
    return items;
}

int32_t Numeric::GetGeometricProgression(int32_t n, int32_t a1, int32_t q) {
    if (a1 == 0 || q == 0) return 0;
    return a1 * static_cast<int32_t>(std::nearbyint(std::pow(static_cast<double>(q), n - 1)));
}

std::optional<std::vector<int32_t>> Numeric::GetPrimeNumbers(int32_t max) {
    if (max < 2) return std::nullopt;
    std::vector<int32_t> list;
    for (int32_t i = 2; i <= max; ++i) list.push_back(i);
    // For max = 30 this gives 4 passes, enough for 2, 3 and 5, the primes up to its square root.
    const auto rounds = static_cast<size_t>(std::floor(std::sqrt(static_cast<double>(max)) * 2.52 / std::log(max)));
    for (size_t k = 0; k < rounds && k < list.size(); ++k) {
        const int64_t p = list[k];
        // Multiples below p * p have a smaller prime factor and are already gone; starting there
        // also keeps p itself. The 64-bit p keeps the square from overflowing.
        std::erase_if(list, [p](int32_t x) { return x >= p * p && x % p == 0; });
    }
    return list;
}

int32_t Numeric::GetSquareNumbers(int32_t n) {
    if (n < 0) return -1;
    return static_cast<int32_t>(std::nearbyint(std::pow(static_cast<double>(n), 2)));
}

int32_t Numeric::GetTriangularNumber(int32_t n) { return n < 0 ? -1 : n * (n + 1) / 2; }

int32_t Numeric::GetTermial(int32_t n) { return n < 0 ? -1 : n * (n + 1) / 2; }

}  // namespace Korvan::Common::Module
