#pragma once
// Time-span extensions. A time span counts ticks of 100 ns.
#include <chrono>
#include <cstdint>
#include <ratio>

namespace Korvan::Common::SDK {

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

namespace TimeSpanEx {
// The span of (tick count x multiplier) ticks; a product beyond the 64-bit tick range is a
// std::overflow_error.
TimeSpan Multiply(TimeSpan multiplicand, uint32_t multiplier);
}  // namespace TimeSpanEx

}  // namespace Korvan::Common::SDK
