/*
 * Maps and clamps single numbers, and converts between world and screen by passing a vector to
 * VectorEx and keeping its x.
 */
#include "kit/extensions/SingleEx.h"

#include <algorithm>

#include "kit/extensions/VectorEx.h"

namespace Korvan::Common::SDK::SingleEx {

float GetMapping(float value, float min, float max, float mappingMin, float mappingMax, bool isReverse) {
    // The comparisons are negated so that a NaN argument also ends here with 0.
    if (!(mappingMin < mappingMax) || !(min <= value && value <= max) || !(min < max)) return 0.0f;
    float t = (value - min) / (max - min);
    if (isReverse) t = 1.0f - t;
    return t * (mappingMax - mappingMin) + mappingMin;
}

}  // namespace Korvan::Common::SDK::SingleEx

namespace Korvan::SDK::SingleEx {

float ClampAngle(float angle, float from, float to) {
    // With from -45, an input of -30 becomes 330 and stays, as the lower bound is then 315.
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 180.0f) return std::max(angle, from + 360.0f);
    return std::min(angle, to);
}

float WorldToPixel(float f) { return f * VectorEx::PixelsPerUnit(); }

float WorldToScreen(float f) { return VectorEx::WorldToScreen({f, 0, 0}, nullptr).x; }

float ScreenToWrold(float f) { return VectorEx::ScreenToWorld({f, 0}, nullptr).x; }

}  // namespace Korvan::SDK::SingleEx
