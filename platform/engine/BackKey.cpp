/*
 * Stores a press as a frame number, so it expires with no reset.
 */
#include "platform/engine/BackKey.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
struct BackKeyState {
    int downFrame = -1;
};
}  // namespace

// Pressed after frame 7, it stores 8, so GetDown answers true throughout frame 8.
void BackKey::Press() { World::Current().Context<BackKeyState>().downFrame = Time::frameCount() + 1; }

bool BackKey::GetDown() {
    const BackKeyState* s = World::Current().FindContext<BackKeyState>();
    return s && s->downFrame == Time::frameCount();
}

}  // namespace Korvan::Engine
