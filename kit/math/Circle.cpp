#include "kit/math/Circle.h"

#include <cmath>

namespace Korvan::Module {

Engine::Vector3 Circle::GetPoint(Engine::Vector3 center, float radius, float degrees, Engine::Vector3 axis) {
    if (!(radius > 0)) return center;
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a) * radius, s = std::sin(a) * radius;
    if (axis == Engine::Vector3::Forward()) return {center.x + c, center.y + s, center.z};
    if (axis == Engine::Vector3::Up()) return {center.x + c, center.y, center.z + s};
    if (axis == Engine::Vector3::Right()) return {center.x, center.y + c, center.z + s};
    return center;
}

}  // namespace Korvan::Module
