#pragma once
// Sequence extensions: random elements, orders and subsets (Korvan::Common::SDK) and the cyclic
// rotation of a sequence (Korvan::SDK). A null source is a null pointer; a null result is an
// empty optional.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <optional>
#include <ranges>
#include <vector>

#include "kit/extensions/OrderedSequence.h"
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

namespace detail {
// The elements ordered by a fresh key each, with a stable sort: equal keys keep the source order.
template <class T>
std::vector<T> OrderByRandomKey(std::vector<T> items) {
    std::vector<int> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.push_back(sr_Random().Next());
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<T> out;
    out.reserve(items.size());
    for (std::size_t i : order) out.push_back(std::move(items[i]));
    return out;
}
// The distinct elements of `source` that are not in `except`, in source order.
template <class R, class E>
std::vector<std::ranges::range_value_t<R>> Difference(const R& source, const E& except) {
    std::vector<std::ranges::range_value_t<R>> out;
    for (const auto& item : source) {
        if (std::ranges::find(except, item) != std::ranges::end(except)) continue;
        if (std::ranges::find(out, item) != out.end()) continue;
        out.push_back(item);
    }
    return out;
}
template <class E, class T>
concept SequenceOf = std::ranges::input_range<E> && std::same_as<std::remove_cvref_t<std::ranges::range_value_t<E>>, T>;
}  // namespace detail

// The source in a random order, drawn anew on every enumeration.
template <std::ranges::input_range R>
OrderedSequence<std::ranges::range_value_t<R>> RandomSort(R&& source) {
    using T = std::ranges::range_value_t<R>;
    return OrderedSequence<T>([get = SDK::detail::HoldSource(std::forward<R>(source))] {
        const auto& s = get();
        return detail::OrderByRandomKey(std::vector<T>(std::ranges::begin(s), std::ranges::end(s)));
    });
}
template <std::ranges::input_range R>
std::optional<OrderedSequence<std::ranges::range_value_t<R>>> RandomSort(const R* source) {
    if (!source) return std::nullopt;
    return RandomSort(*source);
}

// `subsetLength` elements in a random order (drawn anew on every enumeration); null when the
// length is not positive or the source has fewer elements (counted now).
template <std::ranges::input_range R>
std::optional<OrderedSequence<std::ranges::range_value_t<R>>> GetRandomSubset(R&& source, int subsetLength) {
    using T = std::ranges::range_value_t<R>;
    if (subsetLength <= 0 || std::ranges::distance(source) < subsetLength) return std::nullopt;
    return OrderedSequence<T>([get = SDK::detail::HoldSource(std::forward<R>(source)), subsetLength] {
        const auto& s = get();
        std::vector<T> out = detail::OrderByRandomKey(std::vector<T>(std::ranges::begin(s), std::ranges::end(s)));
        out.resize(static_cast<std::size_t>(subsetLength));
        return out;
    });
}
template <std::ranges::input_range R>
std::optional<OrderedSequence<std::ranges::range_value_t<R>>> GetRandomSubset(const R* source, int subsetLength) {
    if (!source) return std::nullopt;
    return GetRandomSubset(*source, subsetLength);
}

// Up to `subsetLength` elements of the set difference `source` minus `except` (duplicates of the
// source dropped too), in a random order; null when the length is not positive. A null `except`
// excludes nothing.
template <std::ranges::input_range R, class E>
    requires detail::SequenceOf<E, std::ranges::range_value_t<R>>
std::optional<OrderedSequence<std::ranges::range_value_t<R>>> GetRandomSubset(R&& source, E&& except,
                                                                               int subsetLength) {
    using T = std::ranges::range_value_t<R>;
    if (subsetLength <= 0) return std::nullopt;
    return OrderedSequence<T>([get = SDK::detail::HoldSource(std::forward<R>(source)),
                               getExcept = SDK::detail::HoldSource(std::forward<E>(except)), subsetLength] {
        std::vector<T> out = detail::OrderByRandomKey(detail::Difference(get(), getExcept()));
        if (out.size() > static_cast<std::size_t>(subsetLength)) out.resize(static_cast<std::size_t>(subsetLength));
        return out;
    });
}
template <std::ranges::input_range R, std::ranges::input_range E>
std::optional<OrderedSequence<std::ranges::range_value_t<R>>> GetRandomSubset(const R* source, const E* except,
                                                                               int subsetLength) {
    if (!source) return std::nullopt;
    if (!except) return GetRandomSubset(*source, std::vector<std::ranges::range_value_t<R>>{}, subsetLength);
    return GetRandomSubset(*source, *except, subsetLength);
}

// A random element of the set difference `source` minus `except`; the default value when none is
// left.
template <std::ranges::input_range R, class E>
    requires detail::SequenceOf<E, std::ranges::range_value_t<R>>
std::ranges::range_value_t<R> RandomExcept(const R& source, const E& except) {
    using T = std::ranges::range_value_t<R>;
    const std::vector<T> left = GetRandomSubset(source, except, 1)->ToVector();
    return left.empty() ? T{} : left.front();
}
// A random element other than `except`; no exclusion when `except` is null.
template <std::ranges::input_range R>
std::ranges::range_value_t<R> RandomExcept(const R& source,
                                           const std::optional<std::ranges::range_value_t<R>>& except) {
    if (!except) return Random(source);
    return RandomExcept(source, std::vector<std::ranges::range_value_t<R>>{*except});
}
template <std::ranges::input_range R>
std::ranges::range_value_t<R> RandomExcept(const R* source,
                                           const std::optional<std::ranges::range_value_t<R>>& except) {
    return source ? RandomExcept(*source, except) : std::ranges::range_value_t<R>{};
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
