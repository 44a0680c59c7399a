/*
 * Turns a progress value into an offset along a zigzag path around the origin. OffsetAt finds the
 * segment that holds the progress, Point derives that segment's two ends from the seed and their
 * index by hashing, and the ends are blended. Nothing is cached, so equal fields and progress give
 * equal offsets.
 */
#include "platform/tween/Shake.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Tween {
namespace {
using Engine::Quaternion;
using Engine::Vector3;

// splitmix32-style mixer: good spread from neighbouring inputs.
uint32_t Scramble(uint32_t x) {
    x += 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}
// Uniform float in [0, 1) from a hash.
float Unit(uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

// A uniform height with a uniform angle spreads directions evenly over the sphere.
Vector3 RandomDirection(uint32_t h) {
    float z = Unit(Scramble(h)) * 2.0f - 1.0f;
    float a = Unit(Scramble(h ^ 0x68E31DA4u)) * 2.0f * Engine::Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

int ShakePath::SegmentsFor(int vibrato, float duration) {
    // 50 a second over 0.6 seconds gives 30. At least 2 segments leave one point off the origin,
    // and clamping before the cast prevents overflow.
    double n = std::round(static_cast<double>(std::max(vibrato, 1)) * std::max(duration, 0.0f));
    return static_cast<int>(std::clamp(n, 2.0, 100000.0));
}

Vector3 ShakePath::Point(int i) const {
    if (i <= 0 || i >= count) return Vector3::Zero();
    // Alternate around the base direction: every point lies opposite the last one, turned by up
    // to `randomness` degrees about a random axis.
    Vector3 base = RandomDirection(seed);
    if (i % 2 == 1) base = -base;
    uint32_t h = Scramble(seed ^ Scramble(static_cast<uint32_t>(i)));
    Vector3 axis = Vector3::Cross(base, RandomDirection(h));
    // Parallel directions give no usable axis, so take one from a world axis that is not parallel
    // to base.
    if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Cross(base, std::fabs(base.y) < 0.9f ? Vector3::Up() : Vector3::Right());
    float angle = (Unit(Scramble(h + 0x5BD1E995u)) * 2.0f - 1.0f) * std::clamp(randomness, 0.0f, 180.0f);
    Vector3 dir = Quaternion::AngleAxis(angle, axis) * base;
    // With 5 segments, point 1 has length 0.8 and point 4 has 0.2.
    float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
    return dir * amplitude;
}

Vector3 ShakePath::OffsetAt(float p, Vector3 strength) const {
    if (!(p > 0.0f) || p >= 1.0f) return Vector3::Zero();
    float x = p * static_cast<float>(count);
    // At p = 0.5 with 5 segments, x is 2.5: halfway from point 2 to point 3. The min covers x
    // rounding up to count.
    int i = std::min(static_cast<int>(x), count - 1);
    float f = x - static_cast<float>(i);
    Vector3 a = Point(i), b = Point(i + 1);
    return Vector3::Scale(Vector3::LerpUnclamped(a, b, f), strength);
}

}  // namespace Korvan::Tween
