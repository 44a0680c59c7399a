#pragma once
// The controls that input bindings can name, on the two pointer devices: the mouse and the
// touchscreen. A pointer is fed by the app's window (or by tests and the bot) through
// PointerDown / PointerMove / PointerUp in InputSystem.h.
//
// Paths: "<Mouse>/leftButton", "<Mouse>/press", "<Mouse>/position", "<Touchscreen>/press",
// "<Touchscreen>/primaryTouch/press", "<Touchscreen>/position", "<Touchscreen>/primaryTouch/position";
// "<Pointer>/press" and "<Pointer>/position" name the control on both devices.
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Korvan::Input {

enum class PointerKind { Mouse = 0, Touch = 1 };

enum class ControlKind { Button, Position };

struct InputControl {
    PointerKind device = PointerKind::Mouse;
    ControlKind kind = ControlKind::Button;
    bool operator==(const InputControl&) const = default;
};

// The controls a path names; empty for a path that names none of ours.
std::vector<InputControl> ResolveControlPath(std::string_view path);
// "Mouse" / "Touchscreen".
std::string_view DeviceName(PointerKind device);

}  // namespace Korvan::Input
