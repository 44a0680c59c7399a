#pragma once
// The tweening library's one global time scale: every tween of a world advances by the game's
// scaled delta time multiplied by it. It belongs to the world (a paused game freezes its own
// tweens only). Header-only on purpose, so code that only pauses and resumes the game (and never
// makes a tween) needs no link to the library.
#include <cmath>

#include "platform/engine/World.h"

namespace Korvan::Tween {

namespace detail {
struct TimeScaleState {
    float value = 1.0f;
};
}  // namespace detail

inline float TimeScale() { return Engine::World::Current().Context<detail::TimeScaleState>().value; }
// Negative or non-finite scales are refused (the scale stays as it was).
inline void SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f) Engine::World::Current().Context<detail::TimeScaleState>().value = scale;
}

}  // namespace Korvan::Tween
