#pragma once
// How an object is adapted to the safe area: the screen edge it is anchored to, the kind of
// adaptation, and its parameters.
#include <cstdint>

#include "platform/engine/Math.h"

namespace Korvan::Essential {

enum class SafeAreaAnchorPresets : int32_t { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

enum class SafeAreaMode : int32_t { None = 0, Offset = 1, Scale = 2 };

struct SafeAreaParam {
    bool OnlyIPhoneX = false;  // adapt only on screens narrower than standard
    Engine::Vector2 Offset;    // added to the local x and y (Offset mode)
    float Scale = 1.0f;        // multiplies the local scale (Scale mode)
};

}  // namespace Korvan::Essential
