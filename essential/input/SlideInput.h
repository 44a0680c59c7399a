#pragma once
// The value of the slide action: whether the finger (or button) is down, and where the pointer is.
#include "platform/engine/Math.h"

namespace Korvan::Essential {

struct SlideInput {
    bool Contact = false;
    Engine::Vector2 Position;  // screen pixels
};

}  // namespace Korvan::Essential
