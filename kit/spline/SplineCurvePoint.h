#pragma once
// One curve point turned into a spline node: its position and handle point in the spline's space.
#include <optional>
#include <vector>

#include "platform/curve/Curve.h"
#include "platform/curve/CurvePoint.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/spline/Spline.h"

namespace Korvan::SDK {

class SplineCurvePoint {
public:
    SplineCurvePoint(const Splines::Spline* spline, Engine::Vector3 pos, Engine::Vector3 firstControlWorldPos,
                     Engine::Vector3 secondControlWorldPos);

    Engine::Vector3 Position() const { return m_Position; }
    Engine::Vector3 Direction() const { return m_Direction; }

private:
    void SetProperties();

    Engine::Ref<Splines::Spline> m_Spline;
    Engine::Vector3 m_WorldPos, m_FirstControlWorldPos, m_SecondControlWorldPos;
    Engine::Vector3 m_Position, m_Direction;
};

class CurvePointConvert {
public:
    // One entry per point (empty for a point that is not symmetric Bézier); none without a
    // spline or with fewer than two points.
    static std::optional<std::vector<std::optional<SplineCurvePoint>>> ToSplineCurvePoint(
        const Splines::Spline* spline, const std::optional<std::vector<Curves::CurvePoint>>& curvePoints);
};

class SplineUtility {
public:
    // Every component of the running game belongs to the main stage.
    static bool IsMainStageInstance(const Engine::Component*) { return true; }
};

}  // namespace Korvan::SDK
