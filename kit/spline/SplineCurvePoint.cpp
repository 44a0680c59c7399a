/*
 * Converts curve points given in world space into node positions and handle points in a spline's
 * local space. ToSplineCurvePoint builds a SplineCurvePoint for each symmetric Bézier point, and
 * the constructor converts at once through SetProperties, so the getters only return stored
 * results.
 */
#include "kit/spline/SplineCurvePoint.h"

#include "kit/spline/SplineNodeDirection.h"
#include "platform/engine/Transform.h"

namespace Korvan::SDK {

SplineCurvePoint::SplineCurvePoint(const Splines::Spline* spline, Engine::Vector3 pos, Engine::Vector3 firstControlWorldPos,
                                   Engine::Vector3 secondControlWorldPos)
    : m_Spline(spline), m_WorldPos(pos), m_FirstControlWorldPos(firstControlWorldPos),
      m_SecondControlWorldPos(secondControlWorldPos) {
    SetProperties();
}

void SplineCurvePoint::SetProperties() {
    const Splines::Spline* spline = m_Spline.Get();
    if (!spline) return;
    const Engine::Transform& t = spline->GetTransform();
    m_Position = t.InverseTransformPoint(m_WorldPos);
    const Engine::Vector3 first = t.InverseTransformPoint(m_FirstControlWorldPos);
    const Engine::Vector3 second = t.InverseTransformPoint(m_SecondControlWorldPos);
    // Needs m_Position, so the point is converted first. With the point at x = 0 and handle ends
    // at -1 and 1, the span is 2 and the direction comes out at x = 1.
    m_Direction = SplineNodeDirection::FromBezierControlPoint(m_Position, first, second);
}

std::optional<std::vector<std::optional<SplineCurvePoint>>> CurvePointConvert::ToSplineCurvePoint(
    const Splines::Spline* spline, const std::optional<std::vector<Curves::CurvePoint>>& curvePoints) {
    if (!curvePoints || !spline || curvePoints->size() < 2) return std::nullopt;
    std::vector<std::optional<SplineCurvePoint>> out;
    out.reserve(curvePoints->size());
    // Unsuitable points leave an empty entry instead of being dropped, so entry i still belongs to
    // curve point i.
    for (const Curves::CurvePoint& p : *curvePoints) {
        if (p.GetControlType() == Curves::ControlType::BezierSymmetric)
            out.emplace_back(SplineCurvePoint(spline, p.PositionWorld(), p.ControlFirstWorld(), p.ControlSecondWorld()));
        else
            out.emplace_back(std::nullopt);
    }
    return out;
}

}  // namespace Korvan::SDK
