#pragma once
// List extensions: validity checks and an in-place shuffle. A null list is a null pointer.
#include <ranges>
#include <utility>

#include "kit/extensions/Nullness.h"
#include "kit/math/PseudoRandom.h"

namespace Korvan::Common::SDK::IListEx {

// The generator of this class's shuffles, created once with a time-based seed.
PseudoRandom& sr_Random();

// A uniform random permutation in place (Fisher-Yates from the end); a list of one element draws
// nothing.
template <std::ranges::random_access_range L>
void Shuffle(L& list) {
    auto n = static_cast<int>(std::ranges::size(list));
    auto first = std::ranges::begin(list);
    while (n > 1) {
        const int k = sr_Random().Next(n);
        --n;
        using std::swap;
        swap(first[k], first[n]);
    }
}
template <std::ranges::random_access_range L>
void Shuffle(L* list) {
    if (list) Shuffle(*list);
}

// The list exists, has at least one element and no element is null.
template <std::ranges::input_range L>
bool IsValid(const L* list) {
    if (!list || std::ranges::empty(*list)) return false;
    return std::ranges::none_of(*list, [](const auto& item) { return IsNull(item); });
}
// As above, with exactly `expectLength` elements.
template <std::ranges::input_range L>
bool IsValid(const L* list, int expectLength) {
    return list && std::ranges::distance(*list) == expectLength && IsValid(list);
}

}  // namespace Korvan::Common::SDK::IListEx
