#pragma once
// Enumeration extensions: random members. C++ cannot list an enumeration's members, so an
// enumeration that takes part declares them next to itself, found by argument-dependent look-up:
//
//   enum class Fruit { None, Apple, Pear };
//   constexpr std::array<Korvan::Common::SDK::EnumMember<Fruit>, 3> EnumMembers(Fruit) {
//       return {{{Fruit::None, "None"}, {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}}};
//   }
#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kit/extensions/IEnumerableEx.h"

namespace Korvan::Common::SDK {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

template <class E>
concept ListedEnum = std::is_enum_v<E> && requires(E e) { EnumMembers(e); };

namespace EnumEx {

inline constexpr const char* c_None = "None";

namespace detail {
template <ListedEnum E>
std::vector<EnumMember<E>> Members() {
    const auto listed = EnumMembers(E{});
    return {std::begin(listed), std::end(listed)};
}
// Removes the first entry named "None" when the enumeration defines such a member.
template <ListedEnum E>
void RemoveNone(std::vector<EnumMember<E>>& enumValues) {
    const auto it = std::ranges::find(enumValues, std::string_view(c_None), &EnumMember<E>::name);
    if (it != enumValues.end()) enumValues.erase(it);
}
template <ListedEnum E>
E Pick(std::vector<EnumMember<E>> members) {
    std::vector<E> values;
    for (const auto& m : members) values.push_back(m.value);
    return IEnumerableEx::Random(values);
}
}  // namespace detail

// A random member of the enumeration of `enumInstance`'s type (the value only names the type);
// with `isExceptNone` the member named "None" is left out. An enumeration left with no member
// gives its zero value.
template <ListedEnum E>
E Random(E /*enumInstance*/, bool isExceptNone) {
    auto members = detail::Members<E>();
    if (isExceptNone) detail::RemoveNone(members);
    return detail::Pick(std::move(members));
}
// As Random, also leaving out the members in `except`.
template <ListedEnum E>
E RandomExcept(E /*enumInstance*/, const std::vector<E>& except, bool isExceptNone) {
    auto members = detail::Members<E>();
    if (isExceptNone) detail::RemoveNone(members);
    std::erase_if(members, [&](const EnumMember<E>& m) { return std::ranges::find(except, m.value) != except.end(); });
    return detail::Pick(std::move(members));
}

}  // namespace EnumEx
}  // namespace Korvan::Common::SDK
