/*
 * Turns a distance into a world pose and copies out a curve's inline points, answering unusable
 * input with neutral values.
 */
#include "kit/curve/CurveUtility.h"

namespace Korvan::SDK {

using Engine::Quaternion;
using Engine::Vector3;

Vector3 CurveUtility::CalcPositionAndRotation(const Curves::CurveMath* curveMath, float distance, Quaternion& quaternion,
                                              Vector3 offsetAngle) {
    // Set first so that the early return below leaves the caller a defined rotation.
    quaternion = Quaternion::Identity();
    if (!(distance >= 0) || !curveMath) return Vector3::Zero();
    Vector3 position, tangent;
    curveMath->PositionAndTangentByDistance(distance, position, tangent);
    position = curveMath->ToWorldPosition(position);
    tangent = curveMath->ToWorldDirection(tangent);
    // The offset is the right-hand factor, which makes it turn about the curve-aligned axes;
    // swapped, it would turn about the world's.
    quaternion = Quaternion::LookRotation(tangent, Vector3::Up()) * Quaternion::Euler(offsetAngle);
    return position;
}

std::optional<std::vector<Curves::CurvePoint>> CurveUtility::GetCurvePoints(const Curves::Curve* curve) {
    if (!curve || curve->GetPointsMode() != Curves::PointsMode::Inline) return std::nullopt;
    std::vector<Curves::CurvePoint> points = curve->Points();
    // Closed A, B, C becomes A, B, C, A.
    if (curve->Closed() && !points.empty()) points.push_back(points.front());
    return points;
}

}  // namespace Korvan::SDK
