/*
 * Evaluates a cubic curve and converts distance travelled into its parameter. The constructor
 * fixes four control points, then sums step lengths into a running table that TimeAtDistance
 * searches later. Derivative feeds the lengths, the tangents and the Newton step alike, so they
 * agree with one another. No method alters the curve afterwards, so a moved node needs a new
 * curve.
 */
#include "platform/spline/CubicBezierCurve.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Splines {

using Engine::Vector3;

// Direction is a point, not an offset: a second node at (4, 0, 0) with Direction (5, 1, 0) gives
// m_P2 = (3, -1, 0).
CubicBezierCurve::CubicBezierCurve(const SplineNode& n1, const SplineNode& n2)
    : m_Node1(n1), m_Node2(n2), m_P0(n1.Position), m_P1(n1.Direction), m_P2(n2.Position * 2.0f - n2.Direction),
      m_P3(n2.Position) {
    for (int i = 0; i < c_Steps; ++i) {
        const float t0 = static_cast<float>(i) / c_Steps, t1 = static_cast<float>(i + 1) / c_Steps;
        // Entry 0 keeps its initial zero, so entry i is the length up to t = i / c_Steps.
        m_Distances[static_cast<size_t>(i) + 1] = m_Distances[static_cast<size_t>(i)] + LengthBetween(t0, t1);
    }
}

Vector3 CubicBezierCurve::LocationAtTime(float t) const {
    const float u = 1 - t;
    return m_P0 * (u * u * u) + m_P1 * (3 * u * u * t) + m_P2 * (3 * u * t * t) + m_P3 * (t * t * t);
}

Vector3 CubicBezierCurve::Derivative(float t) const {
    const float u = 1 - t;
    return (m_P1 - m_P0) * (3 * u * u) + (m_P2 - m_P1) * (6 * u * t) + (m_P3 - m_P2) * (3 * t * t);
}

Vector3 CubicBezierCurve::TangentAtTime(float t) const {
    const Vector3 d = Derivative(t);
    if (d.SqrMagnitude() > 1e-12f) return d.Normalized();
    // A zero-length handle stops the derivative at an end: look a little way along instead.
    const Vector3 ahead = LocationAtTime(std::min(1.0f, t + 1e-3f)) - LocationAtTime(std::max(0.0f, t - 1e-3f));
    if (ahead.SqrMagnitude() > 1e-14f) return ahead.Normalized();
    return (m_P3 - m_P0).Normalized();
}

float CubicBezierCurve::LengthBetween(float t0, float t1) const {
    static constexpr float c_Node = 0.7745966692f;  // sqrt(3/5)
    const float half = (t1 - t0) * 0.5f, mid = (t0 + t1) * 0.5f;
    const float sum = Derivative(mid).Magnitude() * (8.0f / 9.0f) +
                      (Derivative(mid - half * c_Node).Magnitude() + Derivative(mid + half * c_Node).Magnitude()) * (5.0f / 9.0f);
    // The weights add up to 2, so a constant speed of 6 over 0 … 0.5 gives 12 * 0.25 = 3.
    return sum * half;
}

float CubicBezierCurve::TimeAtDistance(float distance) const {
    const float length = Length();
    // The negated test sends NaN to the start as well.
    if (!(distance > 0) || length <= 0) return 0;
    if (distance >= length) return 1;
    // Finds the first entry beyond the distance; the step before it holds the answer. With entries
    // 0, 1, 2 a distance of 1 picks step 1.
    const auto it = std::upper_bound(m_Distances.begin(), m_Distances.end(), distance);
    const int step = std::clamp(static_cast<int>(it - m_Distances.begin()) - 1, 0, c_Steps - 1);
    const float d0 = m_Distances[static_cast<size_t>(step)], d1 = m_Distances[static_cast<size_t>(step) + 1];
    const float t0 = static_cast<float>(step) / c_Steps;
    float t = t0 + (d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f) / c_Steps;
    // One Newton step on the length from the step's start: the interpolation's error is second
    // order in the step, the corrected one fourth order.
    const float speed = Derivative(t).Magnitude();
    // Near zero speed the division would throw t far off, so the interpolated value stands.
    if (speed > 1e-8f) t -= (d0 + LengthBetween(t0, t) - distance) / speed;
    return std::clamp(t, t0, t0 + 1.0f / c_Steps);
}

CurveSample CubicBezierCurve::SampleAtDistance(float distance) const {
    const float t = TimeAtDistance(distance);
    return {LocationAtTime(t), TangentAtTime(t), t};
}

}  // namespace Korvan::Splines
