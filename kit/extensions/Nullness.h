#pragma once
// What "null" means for an element of a collection: a null pointer, an empty smart pointer,
// handle or function, or an empty optional. Plain values are never null.
#include <optional>
#include <type_traits>

namespace Korvan::Common::SDK {

template <class T>
bool IsNull(const T& value) {
    if constexpr (std::is_pointer_v<T>)
        return value == nullptr;
    else if constexpr (requires { value == std::nullopt; })
        return value == std::nullopt;
    else if constexpr (requires { value == nullptr; })
        return value == nullptr;
    else
        return false;
}

}  // namespace Korvan::Common::SDK
