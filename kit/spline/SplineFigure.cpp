/*
 * Lays a closed regular polygon into a spline for the tiling to draw. Awake finds the two
 * components and hands the update flag to the tiling, Start builds the figure once, and Update
 * rebuilds it when CanUpdate reports a changed radius. CreateFigurePoints works out the corners
 * and CreateFigure turns them into nodes with handles; when no valid corners come back, the spline
 * keeps its old nodes.
 */
#include "kit/spline/SplineFigure.h"

#include <cmath>

#include "essential/Analytics.h"
#include "kit/dots/DotsCircle.h"
#include "kit/spline/SplineNodeDirection.h"
#include "platform/engine/Application.h"

namespace Korvan::SDK {

using Engine::Vector3;

void SplineFigure::Awake() {
    if (!Spline) Spline = GetComponent<Splines::Spline>();
    if (!Tiling) Tiling = GetComponent<SplineTiling>();
    Init();
}

void SplineFigure::Init() {
    if (SplineTiling* tiling = Tiling.Get()) tiling->UpdateInPlayMode = UpdateInPlayMode;
}

void SplineFigure::Start() {
    Essential::Analytics::Guarded([&] {
        m_LastRadius = Radius;
        CreateFigure();
    });
}

void SplineFigure::Update() {
    Essential::Analytics::Guarded([&] {
        if (CanUpdate()) CreateFigure();
    });
}

// Each call moves m_LastRadius along, so a change is reported once, and the comparison is with the
// previous call, not with the last rebuild.
bool SplineFigure::IsRadiusChanged() {
    const bool changed = std::fabs(Radius - m_LastRadius) > c_ErrorLimits;
    m_LastRadius = Radius;
    return changed;
}

bool SplineFigure::CanUpdate() {
    // Returns before IsRadiusChanged while updating is off, so a radius set in that time is still
    // noticed once updating is switched on.
    if (!UpdateInPlayMode || !Engine::Application::isPlaying()) return false;
    return IsRadiusChanged();
}

void SplineFigure::SetRadius(float radius) {
    SplineTiling* tiling = Tiling.Get();
    if (!tiling) return;
    Radius = radius;
    if (!tiling->UpdateInPlayMode) {
        UpdateInPlayMode = true;
        tiling->UpdateInPlayMode = true;
    }
}

void SplineFigure::SetDotCount(int dotCount) {
    if (Tiling) DotCount = dotCount;
}

bool SplineFigure::ValidateUpdateInPlayModeField() const {
    const SplineTiling* tiling = Tiling.Get();
    return tiling && tiling->UpdateInPlayMode == UpdateInPlayMode;
}

std::optional<std::vector<Vector3>> SplineFigure::CreateFigurePoints() const {
    // The negated test refuses a NaN radius as well.
    if (!(Radius > 0) || DotCount <= 2) return std::nullopt;
    const Engine::Transform& t = GetTransform();
    const Vector3 centre = t.InverseTransformPoint(t.Position());
    std::vector<Vector3> dots = Module::DotsCircle::CreateCircleDots(centre, Radius, DotCount, Axis, 0, false);
    if (static_cast<int>(dots.size()) != DotCount) return std::nullopt;
    // Closes the outline: three corners give four points, the last equal to the first.
    dots.push_back(dots.front());
    return dots;
}

void SplineFigure::CreateFigure() {
    Splines::Spline* spline = Spline.Get();
    if (!spline || !Tiling) return;
    const std::optional<std::vector<Vector3>> points = CreateFigurePoints();
    if (!points || points->size() <= 1) return;
    const std::vector<Vector3>& p = *points;
    const size_t n = p.size();
    spline->ClearNodes();
    if (n == 2) {
        spline->AddNode({p[0], SplineNodeDirection::FromLineSegmentPoint(p[0], p[1])});
        spline->AddNode({p[1], SplineNodeDirection::FromLineSegmentPoint(p[1], p[0])});
    } else {
        for (size_t i = 0; i < n; ++i) {
            // Both ends take their neighbours across the seam. For corners A, B, C and A again,
            // each end uses C as previous and B as next, so the two get the same handle and the
            // outline closes without a jump in direction.
            const bool end = i == 0 || i == n - 1;  // the first and last points coincide
            const Vector3 previous = end ? p[n - 2] : p[i - 1];
            const Vector3 next = end ? p[1] : p[i + 1];
            spline->AddNode({p[i], SplineNodeDirection::FromRegularPolygonPoint(p[i], previous, next)});
        }
    }
    spline->RefreshCurves();
}

}  // namespace Korvan::SDK
