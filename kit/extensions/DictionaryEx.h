#pragma once
// Dictionary extensions over std::map and std::unordered_map. A null dictionary is a null
// pointer; null keys and values are those IsNull tells.
#include <concepts>
#include <vector>

#include "kit/extensions/ListEx.h"
#include "kit/extensions/Nullness.h"

namespace Korvan::Common::SDK::DictionaryEx {

template <class D>
concept Dictionary = requires { typename D::key_type; typename D::mapped_type; };

// dic[key] = value, added or replaced; nothing when the dictionary, the key or the value is null.
template <Dictionary D, class K, class V>
    requires std::convertible_to<const V&, typename D::mapped_type>
void AddOrReplace(D* dic, const K& key, const V& value) {
    if (!dic || IsNull(key) || IsNull(value)) return;
    (*dic)[key] = value;
}

// For a dictionary of lists: ListEx.AddEx on the list under `key`, or a new list (empty when the
// item is null) added under it. Nothing when the dictionary or the key is null.
template <Dictionary D, class K, class I>
    requires(!std::convertible_to<const I&, typename D::mapped_type>) &&
            std::same_as<typename D::mapped_type, std::vector<typename D::mapped_type::value_type>>
void AddOrReplace(D* dic, const K& key, const I& item) {
    if (!dic || IsNull(key)) return;
    auto it = dic->find(key);
    if (it != dic->end()) {
        ListEx::AddEx(&it->second, item);
        return;
    }
    typename D::mapped_type list;
    ListEx::AddEx(&list, item);
    dic->emplace(key, std::move(list));
}

// dic[key] when present, else the default value.
template <Dictionary D, class K>
typename D::mapped_type ValueOf(const D* dic, const K& key) {
    if (!dic || IsNull(key)) return {};
    const auto it = dic->find(key);
    return it != dic->end() ? it->second : typename D::mapped_type{};
}

}  // namespace Korvan::Common::SDK::DictionaryEx
