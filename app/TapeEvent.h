#pragma once
// One input of a run as a replay keeps it: a pointer event, the restart button pressed
// without a pointer (as the bot does), or the window going to the background and back.
#include "platform/engine/Math.h"
#include "platform/input/InputControl.h"

namespace Korvan::App {

struct TapeEvent {
    enum class Kind { Down, Move, Up, Restart, Pause, Resume };
    Kind kind = Kind::Down;
    Engine::Vector2 px;  // pointer events only
    Input::PointerKind device = Input::PointerKind::Mouse;
};

// Hands the input to the game of the current world.
void ApplyTapeEvent(const TapeEvent& e);

}  // namespace Korvan::App
