/*
 * Builds the matrix directly from the rect and direction; rect (0, 0, 2, 4) with dir (1, 0) maps
 * (2, 4) to (1, 1).
 */
#include "kit/extensions/RectEx.h"

namespace Korvan::SDK::RectEx {

Matrix2x3 GetLocalPositionMatrix(Engine::Rect rect, Engine::Vector2 dir) {
    const float w = rect.width, h = rect.height;
    const float a = rect.x / w + 0.5f;
    const float b = rect.y / h + 0.5f;
    const float dx = dir.x, dy = dir.y;
    return {dx / w, dy / h, -(dx * a - dy * b - 0.5f), dy / w, dx / h, -(dy * a + dx * b - 0.5f)};
}

}  // namespace Korvan::SDK::RectEx
