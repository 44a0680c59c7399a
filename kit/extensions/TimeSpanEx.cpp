/*
 * Scales a tick count by an unsigned factor in checked 64-bit arithmetic.
 */
#include "kit/extensions/TimeSpanEx.h"

#include <stdexcept>
#include <string>

namespace Korvan::Common::SDK::TimeSpanEx {

TimeSpan Multiply(TimeSpan multiplicand, uint32_t multiplier) {
    int64_t ticks = 0;
    // The factor fits int64_t without loss, so the check covers the signed product: 10'000'000
    // ticks x 3 gives 30'000'000, three seconds.
    if (__builtin_mul_overflow(multiplicand.count(), static_cast<int64_t>(multiplier), &ticks))
        throw std::overflow_error("TimeSpanEx.Multiply: " + std::to_string(multiplicand.count()) + " ticks x " +
                                  std::to_string(multiplier) + " is beyond the range of a time span.");
    return TimeSpan(ticks);
}

}  // namespace Korvan::Common::SDK::TimeSpanEx
