/*
 * Turns linear progress into eased progress, with one formula per Ease value. EaseCurve clamps t
 * and passes it to EaseCurveWithin, whose switch computes the short curves in place and calls the
 * helpers for elastic and bounce. Callers that go straight to EaseCurveWithin must keep t within
 * [0, 1] themselves: beyond 1 the circular curves would take the root of a negative number.
 */
#pragma once
// The easing curves, inline: Ease.cpp's Evaluate and the tween pass's walk share this one
// definition. Internal to the library.
#include <cmath>

#include "platform/tween/Ease.h"

namespace Korvan::Tween::detail {
constexpr float c_Pi = 3.14159265358979323846f;
constexpr float c_HalfPi = c_Pi / 2.0f;
constexpr float c_TwoPi = c_Pi * 2.0f;
constexpr float c_BackOvershoot = 1.70158f;
constexpr float c_ElasticPeriod = 0.3f;          // in and out
constexpr float c_ElasticInOutPeriod = 0.45f;    // 0.3 * 1.5

// Four parabolas share the factor 7.5625, which is 2.75 squared, so each meets its neighbour at
// height 1: at t = 1 / 2.75 the first gives exactly that. The later arcs bottom out at 0.75,
// 0.9375 and 0.984375.
inline float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
inline float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

inline float InElastic(float t) {
    // The ends are pinned because the formula misses them slightly: at 0 it would give about
    // -0.0005.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A shift of a quarter period puts the sine at -1 where the shifted t reaches 0, so the curve
    // arrives at 1.
    const float p = c_ElasticPeriod, s = p / 4.0f;
    t -= 1.0f;
    return -(std::exp2(10.0f * t) * std::sin((t - s) * c_TwoPi / p));
}
inline float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = c_ElasticPeriod, s = p / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * c_TwoPi / p) + 1.0f;
}
inline float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = c_ElasticInOutPeriod, s = p / 4.0f;
    // Moves t to -1 … 1, with the halves joining at 0, where both formulas give 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (std::exp2(10.0f * t) * std::sin((t - s) * c_TwoPi / p));
    return std::exp2(-10.0f * t) * std::sin((t - s) * c_TwoPi / p) * 0.5f + 1.0f;
}
// The curve at a `t` already within [0, 1], which Evaluate's clamp leaves as it is: for a
// caller that knows it (the pass's walk, whose tweens are inside their loop).
[[gnu::always_inline]] inline float EaseCurveWithin(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * c_HalfPi);
        case Ease::OutSine: return std::sin(t * c_HalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(c_Pi * t) - 1.0f);

        case Ease::InQuad: return t * t;
        case Ease::Unset:  // the library's default
        // Equals 1 - (1 - t)^2, so t = 0.5 gives 0.75.
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // Doubling t gives each half a full range. For t = 0.75 it becomes 1.5, then 0.5 after
            // the shift, and the result is 0.875.
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1.0f; return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            // Here the shift is 2, so t runs from -1 to 0 and the cube is added to 2: t = 0.75
            // gives 0.5 * (-0.125 + 2) = 0.9375.
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);

        case Ease::InQuart: return t * t * t * t;
        // An even power of the negative t is positive, so it is taken from 1; the cubic and
        // quintic forms add theirs.
        case Ease::OutQuart: t -= 1.0f; return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1.0f; return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);

        // At 0 the power is still 2^-10, about 0.001, so the start is pinned to 0.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));

        // Follows a quarter circle: t = 0.6 gives 1 - 0.8 = 0.2.
        case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: t -= 1.0f; return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);

        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);

        case Ease::InBack: {
            const float s = c_BackOvershoot;
            // Dips below 0 before it rises, to about -0.1 near t = 0.42, so results are not
            // confined to 0 … 1.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            const float s = c_BackOvershoot;
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // The larger overshoot makes up for the halved height, so the dip stays at about a
            // tenth.
            const float s = c_BackOvershoot * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }

        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at half height: t = 0.25 gives InBounce(0.5) * 0.5,
            // about 0.117.
            if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

// Evaluate's body, inline where a caller wants it without the call.
[[gnu::always_inline]] inline float EaseCurve(Ease ease, float t) {
    return EaseCurveWithin(ease, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

}  // namespace Korvan::Tween::detail
