#pragma once
// The tweening library's one global time scale: every tween advances by the game's scaled
// delta time multiplied by it. Header-only on purpose, so code that only pauses and resumes
// the game (and never makes a tween) needs no link to the library.
#include <cmath>

namespace Korvan::Tween {

namespace detail {
inline float g_TimeScale = 1.0f;
}

inline float TimeScale() { return detail::g_TimeScale; }
// Negative or non-finite scales are refused (the scale stays as it was).
inline void SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f) detail::g_TimeScale = scale;
}

}  // namespace Korvan::Tween
