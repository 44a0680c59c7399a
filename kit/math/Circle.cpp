#include "kit/math/Circle.h"

#include <cmath>

namespace Korvan::Module {

namespace {
// An axis that picked up float noise still counts as the unit axis it was meant to be.
bool SameVector(Engine::Vector3 a, Engine::Vector3 b) { return Engine::Vector3::Same(a, b); }
}  // namespace

Engine::Vector3 Circle::GetPoint(Engine::Vector3 center, float radius, float degrees, Engine::Vector3 axis) {
    if (!(radius > 0)) return center;
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a) * radius, s = std::sin(a) * radius;
    if (SameVector(axis, Engine::Vector3::Forward())) return {center.x + c, center.y + s, center.z};
    if (SameVector(axis, Engine::Vector3::Up())) return {center.x + c, center.y, center.z + s};
    if (SameVector(axis, Engine::Vector3::Right())) return {center.x, center.y + c, center.z + s};
    return center;
}

}  // namespace Korvan::Module
