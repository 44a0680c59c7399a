#pragma once
// Rectangle extensions.
#include "kit/extensions/Matrix2x3.h"
#include "platform/engine/Math.h"

namespace Korvan::SDK::RectEx {

// With (w, h) the rect's size, (mx, my) its minimum corner, a = mx / w + 0.5, b = my / h + 0.5
// and dir = (dx, dy): (dx / w, dy / h, -(dx a - dy b - 0.5); dy / w, dx / h, -(dy a + dx b - 0.5)).
Matrix2x3 GetLocalPositionMatrix(Engine::Rect rect, Engine::Vector2 dir);

}  // namespace Korvan::SDK::RectEx
