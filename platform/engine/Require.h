#pragma once
// Dereferences a Ref that must be there; a missing object is an exception naming it, which the
// caller's guard reports (instead of undefined behaviour).
#include <string>
#include <string_view>

#include "platform/engine/Exception.h"
#include "platform/engine/Object.h"

namespace Korvan::Engine {

template <class T>
T& Require(const Ref<T>& ref, std::string_view what) {
    if (!ref) throw NullReferenceException(std::string(what) + " is missing");
    return *ref.Get();
}

}  // namespace Korvan::Engine
