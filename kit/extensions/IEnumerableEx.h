#pragma once
// Sequence extensions: a random element (Korvan::Common::SDK) and the cyclic rotation of a
// sequence (Korvan::SDK). A null source is a null pointer.
#include <iterator>
#include <optional>
#include <ranges>
#include <vector>

#include "kit/math/PseudoRandom.h"

namespace Korvan::Common::SDK::IEnumerableEx {

// The generator of this class's random picks, created once with a time-based seed.
PseudoRandom& sr_Random();

// One element at random (every element gets a fresh key, the smallest key wins, ties to the
// earlier element); the default value for an empty source. An element that occurs twice is twice
// as likely.
template <std::ranges::input_range R>
std::ranges::range_value_t<R> Random(const R& source) {
    using T = std::ranges::range_value_t<R>;
    std::optional<T> best;
    int bestKey = 0;
    for (const auto& item : source) {
        const int key = sr_Random().Next();
        if (!best || key < bestKey) {
            best = item;
            bestKey = key;
        }
    }
    return best ? *best : T{};
}
template <std::ranges::input_range R>
std::ranges::range_value_t<R> Random(const R* source) {
    return source ? Random(*source) : std::ranges::range_value_t<R>{};
}

}  // namespace Korvan::Common::SDK::IEnumerableEx

namespace Korvan::SDK::IEnumerableEx {

// The elements from `startIndex` to the end, then those before it; none when `startIndex` is at
// or beyond the count. A negative start gives the source order.
template <std::ranges::input_range R>
std::optional<std::vector<std::ranges::range_value_t<R>>> CycleSort(const R& source, int startIndex) {
    std::vector<std::ranges::range_value_t<R>> items(std::ranges::begin(source), std::ranges::end(source));
    if (startIndex >= static_cast<int>(items.size())) return std::nullopt;
    const auto start = static_cast<std::ptrdiff_t>(startIndex < 0 ? 0 : startIndex);
    std::vector<std::ranges::range_value_t<R>> out(items.begin() + start, items.end());
    out.insert(out.end(), items.begin(), items.begin() + start);
    return out;
}
template <std::ranges::input_range R>
std::optional<std::vector<std::ranges::range_value_t<R>>> CycleSort(const R* source, int startIndex) {
    if (!source) return std::nullopt;
    return CycleSort(*source, startIndex);
}

}  // namespace Korvan::SDK::IEnumerableEx
