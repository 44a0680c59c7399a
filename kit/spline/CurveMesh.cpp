/*
 * Rebuilds a spline from the entity's curve whenever the curve asks for an update. RebuildSpline
 * fetches the curve's points, passes them through CheckCurveSettings and CurvePointConvert, and
 * then replaces the nodes of the spline.
 */
#include "kit/spline/CurveMesh.h"

#include <algorithm>

#include "essential/Analytics.h"
#include "kit/curve/CurveUtility.h"
#include "kit/spline/SplineCurvePoint.h"

namespace Korvan::SDK {

void CurveMesh::OnUpdateRequested() {
    Essential::Analytics::Guarded([&] {
        CurvePolylineSplitter::OnUpdateRequested();
        RebuildSpline();
    });
}

bool CurveMesh::CheckCurveSettings(const std::optional<std::vector<Curves::CurvePoint>>& points) const {
    const Curves::Curve* curve = GetCurve();
    if (!curve || !points || curve->GetPointsMode() != Curves::PointsMode::Inline ||
        curve->GetMode2D() != Curves::Mode2D::Off || curve->Snapping())
        return false;
    // An empty list passes here; the converter turns it away, since it wants at least two points.
    return std::all_of(points->begin(), points->end(), [](const Curves::CurvePoint& p) {
        return p.GetControlType() == Curves::ControlType::BezierSymmetric;
    });
}

void CurveMesh::RebuildSpline() {
    Splines::Spline* spline = Spline.Get();
    if (!spline) return;
    const std::optional<std::vector<Curves::CurvePoint>> points = CurveUtility::GetCurvePoints(GetCurve());
    if (!CheckCurveSettings(points)) return;
    const auto converted = CurvePointConvert::ToSplineCurvePoint(spline, points);
    if (!converted) return;
    // Cleared only after the checks and the conversion have succeeded, so a refused curve leaves
    // the old nodes in place.
    spline->ClearNodes();
    for (const std::optional<SplineCurvePoint>& p : *converted)
        if (p) spline->AddNode({p->Position(), p->Direction()});
    spline->RefreshCurves();
}

}  // namespace Korvan::SDK
