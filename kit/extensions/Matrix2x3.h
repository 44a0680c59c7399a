#pragma once
// A 2 x 3 affine matrix: a 2 x 2 linear part and a translation column.
#include "platform/engine/Math.h"

namespace Korvan::SDK {

struct Matrix2x3 {
    float m00 = 0, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 0, m12 = 0;

    constexpr Matrix2x3() = default;
    constexpr Matrix2x3(float m00_, float m01_, float m02_, float m10_, float m11_, float m12_)
        : m00(m00_), m01(m01_), m02(m02_), m10(m10_), m11(m11_), m12(m12_) {}
    constexpr bool operator==(const Matrix2x3&) const = default;

    constexpr Engine::Vector2 operator*(Engine::Vector2 v) const {
        return {m00 * v.x + m01 * v.y + m02, m10 * v.x + m11 * v.y + m12};
    }
};

}  // namespace Korvan::SDK
