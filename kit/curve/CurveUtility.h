#pragma once
// Small reads of a curve used by the layouts and the curve meshes.
#include <optional>
#include <vector>

#include "platform/curve/CurveMath.h"
#include "platform/engine/Math.h"

namespace Korvan::SDK {

class CurveUtility {
public:
    // World position at `distance` along the curve; `quaternion` gets the curve's orientation
    // there (forward along the tangent, world up as the up hint) turned by `offsetAngle` (Euler
    // degrees about the curve-aligned axes). A negative or non-number distance, or a missing math
    // component, gives (0, 0, 0) and the identity.
    static Engine::Vector3 CalcPositionAndRotation(const Curves::CurveMath* curveMath, float distance,
                                                   Engine::Quaternion& quaternion, Engine::Vector3 offsetAngle);

    // The curve's points in order, plus the first once more when the curve is closed. None when
    // the curve is missing or does not keep its points inline.
    static std::optional<std::vector<Curves::CurvePoint>> GetCurvePoints(const Curves::Curve* curve);
};

}  // namespace Korvan::SDK
