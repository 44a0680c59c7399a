#pragma once
// Copies the curve of its entity into a spline, node by node, every time the curve changes, so a
// SplineTiling follows a curve edited with the curve package. Only inline curves of symmetric
// Bézier points, without 2D mode or snapping, are copied; any other curve leaves the spline as
// it was.
#include <optional>
#include <vector>

#include "kit/spline/SplineTiling.h"
#include "platform/curve/CurvePolylineSplitter.h"
#include "platform/engine/Object.h"
#include "platform/spline/Spline.h"

namespace Korvan::SDK {

class CurveMesh final : public Curves::CurvePolylineSplitter {
public:
    using RequiredComponents = Engine::Requires<Splines::Spline, SplineTiling>;
    CurveMesh() = default;
    CurveMesh(const CurveMesh&) = default;

    Engine::Ref<Splines::Spline> Spline;  // the spline to fill

    void RebuildSpline();
    // The splitter's own step, then RebuildSpline.
    void OnUpdateRequested() override;

private:
    bool CheckCurveSettings(const std::optional<std::vector<Curves::CurvePoint>>& points) const;
};

}  // namespace Korvan::SDK
