#pragma once
// Layout-rectangle extensions: filling the parent, and the size in screen pixels.
#include <array>
#include <optional>

#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

namespace Korvan::SDK::RectTransformEx {

// Identity rotation, unit scale, zero position, pivot (0.5, 0.5), anchors (0, 0)-(1, 1), zero
// offsets: the rectangle fills its parent. Nothing when missing.
void Reset(Engine::RectTransform* rectTransform);

// The rectangle's four corners (bottom-left, top-left, top-right, bottom-right) in screen pixels,
// and in `pixelSize` its width and height in pixels. `pixelSize` starts at (-max float,
// -max float). A missing canvas is looked up under the rectangle's root; null without a canvas,
// for a world-space one and for a missing rectangle.
std::optional<std::array<Engine::Vector3, 4>> GetPixelSize(Engine::RectTransform* rectTransform, Engine::Canvas* canvas,
                                                           Engine::Vector2& pixelSize);

}  // namespace Korvan::SDK::RectTransformEx
