/*
 * Converts between world, pixel and screen coordinates, by a plain factor or through a camera, and
 * tests and centres points.
 */
#include "kit/extensions/VectorEx.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Screen.h"

namespace Korvan::SDK::VectorEx {

// The larger quotient wins: 1920 x 1080 gives max(192, 108) = 192 pixels per unit.
float PixelsPerUnit() {
    return std::max(static_cast<float>(Engine::Screen::width()) / 10.0f, static_cast<float>(Engine::Screen::height()) / 10.0f);
}

Engine::Vector2 WorldToPixel(Engine::Vector3 vector) {
    const float k = PixelsPerUnit();
    return {vector.x * k, vector.y * k};
}

Engine::Vector3 WorldToScreen(Engine::Vector3 vector, Engine::Camera* camera) {
    if (!camera) camera = Engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(vector) : Engine::Vector3::Zero();
}

Engine::Vector3 ScreenToWorld(Engine::Vector2 vector, Engine::Camera* camera) {
    if (!camera) camera = Engine::Camera::main();
    if (!camera) return Engine::Vector3::Zero();
    Engine::Vector3 world = camera->ScreenToWorldPoint({vector.x, vector.y, 0.0f});
    world.z = 0.0f;
    return world;
}

// Ignores z; a NaN x or y counts as outside, since its comparisons are false.
bool ContainedIn(Engine::Vector3 point, float left, float right, float bottom, float top) {
    return left <= point.x && point.x <= right && bottom <= point.y && point.y <= top;
}

Engine::Vector3 GetCenter(const std::vector<Engine::Vector3>* vectors) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (!vectors) return {inf, inf, inf};
    if (vectors->empty()) return Engine::Vector3::Zero();
    constexpr float big = std::numeric_limits<float>::max();
    // Starting from the opposite extremes lets the first point set both corners.
    Engine::Vector3 lo{big, big, big}, hi{-big, -big, -big};
    for (const Engine::Vector3& v : *vectors) {
        lo = Engine::Vector3::Min(lo, v);
        hi = Engine::Vector3::Max(hi, v);
    }
    // The middle of the box, not the mean: x values 0, 2 and 10 give 5, not 4.
    return (lo + hi) * 0.5f;
}

}  // namespace Korvan::SDK::VectorEx
