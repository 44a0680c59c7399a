#pragma once
// List extensions that add without duplicates. A null list or array is a null pointer.
#include <algorithm>
#include <ranges>
#include <vector>

#include "kit/extensions/Nullness.h"

namespace Korvan::Common::SDK::ListEx {

// Appends `item` unless the list or the item is null or the list already holds it.
template <class T, class U>
void AddEx(std::vector<T>* list, const U& item) {
    if (!list || IsNull(item)) return;
    if (std::ranges::find(*list, item) != list->end()) return;
    list->push_back(item);
}
// AddEx for each element of `array`, in order.
template <class T, std::ranges::input_range A>
void AddRangeEx(std::vector<T>* list, const A* array) {
    if (!list || !array) return;
    for (const auto& item : *array) AddEx(list, item);
}

}  // namespace Korvan::Common::SDK::ListEx
