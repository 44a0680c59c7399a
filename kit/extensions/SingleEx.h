#pragma once
// Single-precision number extensions: angle units and linear mapping (Korvan::Common::SDK), and
// angle clamping and world / screen / pixel conversions on the engine's screen (Korvan::SDK).
namespace Korvan::Common::SDK::SingleEx {

inline constexpr float c_DegToRad = 0.017453292f;  // pi / 180
inline constexpr float c_RadToDeg = 57.29578f;     // 180 / pi

inline float DegToRad(float f) { return f * c_DegToRad; }
inline float RadToDeg(float f) { return f * c_RadToDeg; }

// Maps `value` linearly from [min, max] onto [mappingMin, mappingMax] (reversed with
// `isReverse`); 0 unless mappingMin < mappingMax, min < max and min <= value <= max.
float GetMapping(float value, float min, float max, float mappingMin, float mappingMax, bool isReverse);

}  // namespace Korvan::Common::SDK::SingleEx

namespace Korvan::SDK::SingleEx {

// Clamps an angle in degrees to [from, to] around 0 (from negative, to positive), answering in
// 0 ... 360 form as rotations report angles: 350 stays, 300 becomes from + 360, 40 becomes to.
float ClampAngle(float angle, float from, float to);
// f x k, with k = max(screen width / 10, screen height / 10) pixels per world unit.
float WorldToPixel(float f);
// The screen x of the world point (f, 0, 0) by the main camera; 0 without one.
float WorldToScreen(float f);
// The world x of the screen point (f, 0) at depth 0 by the main camera; 0 without one.
float ScreenToWrold(float f);

}  // namespace Korvan::SDK::SingleEx
