#pragma once
// Mouse events put on SDL's queue, for tests that drive a window's event handling.
#include <SDL.h>

namespace Korvan::Testing {

// A left-button mouse event (motion, down or up) at window pixel (x, y).
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

}  // namespace Korvan::Testing
