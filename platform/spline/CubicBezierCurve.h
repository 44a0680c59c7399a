#pragma once
// The cubic Bézier curve between two neighbouring spline nodes, measured by arc length.
//
// Control points: node 1, the end of node 1's handle, the mirror of node 2's handle, node 2.
// A table of c_Steps equal parameter steps holds the distance from the start (each step's length
// by 3-point Gauss-Legendre, exact to ~1e-9 for these polynomials); a distance query finds its
// step by binary search, interpolates the parameter and refines it by one Newton step, so
// positions follow the true arc length to well under 1e-4 of the curve's length.
#include <array>

#include "platform/engine/Math.h"
#include "platform/spline/SplineNode.h"

namespace Korvan::Splines {

// A point of a curve found by distance: location and unit tangent in the spline's local space.
struct CurveSample {
    Engine::Vector3 Location;
    Engine::Vector3 Tangent;
    float Time = 0;  // curve parameter, 0 … 1
};

class CubicBezierCurve {
public:
    static constexpr int c_Steps = 32;

    CubicBezierCurve(const SplineNode& n1, const SplineNode& n2);

    const SplineNode& Node1() const { return m_Node1; }
    const SplineNode& Node2() const { return m_Node2; }
    float Length() const { return m_Distances[c_Steps]; }

    Engine::Vector3 LocationAtTime(float t) const;
    // Unit tangent (falls back to the chord where the derivative vanishes).
    Engine::Vector3 TangentAtTime(float t) const;
    // The parameter at `distance` from the start, clamped to [0, Length].
    float TimeAtDistance(float distance) const;
    CurveSample SampleAtDistance(float distance) const;

private:
    Engine::Vector3 Derivative(float t) const;
    float LengthBetween(float t0, float t1) const;

    SplineNode m_Node1, m_Node2;
    Engine::Vector3 m_P0, m_P1, m_P2, m_P3;
    std::array<float, c_Steps + 1> m_Distances{};
};

}  // namespace Korvan::Splines
