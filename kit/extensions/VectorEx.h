#pragma once
// Vector extensions: pixel, screen and world conversions, containment and the centre of points.
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"

namespace Korvan::SDK::VectorEx {

// max(screen width / 10, screen height / 10): the pixels of one world unit.
float PixelsPerUnit();
// (x, y) x PixelsPerUnit().
Engine::Vector2 WorldToPixel(Engine::Vector3 vector);
// The screen point of a world point by `camera` (the main camera when missing); zero without one.
Engine::Vector3 WorldToScreen(Engine::Vector3 vector, Engine::Camera* camera);
// The world point of a screen point at depth 0 by `camera` (or the main camera), z set to 0; zero
// without a camera.
Engine::Vector3 ScreenToWorld(Engine::Vector2 vector, Engine::Camera* camera);
// left <= x <= right and bottom <= y <= top (the edges count as inside).
bool ContainedIn(Engine::Vector3 point, float left, float right, float bottom, float top);
// The centre of the axis-aligned box around the points; (+inf, +inf, +inf) for a missing list and
// (0, 0, 0) for an empty one.
Engine::Vector3 GetCenter(const std::vector<Engine::Vector3>* vectors);

}  // namespace Korvan::SDK::VectorEx
