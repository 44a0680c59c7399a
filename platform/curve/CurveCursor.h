#pragma once
// A cursor on a curve: a place given as a fraction of the curve's length (0 at the start,
// 1 at the end). Several cursors may share one curve.
#include "platform/curve/CurveMath.h"
#include "platform/engine/Component.h"
#include "platform/engine/Entity.h"

namespace Korvan::Curves {

class CurveCursor final : public Engine::Behaviour {
public:
    // Adds a cursor to the curve's entity (with the math component, which it reads).
    static CurveCursor* AddTo(Engine::Entity& curveEntity);

    // The math component on the same entity (null when there is none).
    CurveMath* Math() const;

    float DistanceRatio() const { return m_DistanceRatio; }
    // Clamped to [0, 1]; a non-number is refused (ArgumentException).
    void SetDistanceRatio(float ratio);
    // Distance from the start in the math's units; setting it moves the ratio.
    float Distance() const;
    void SetDistance(float distance);

    // Place and unit tangent at the cursor, in world space (zero without a math component).
    Engine::Vector3 PositionWorld() const;
    Engine::Vector3 TangentWorld() const;

private:
    float m_DistanceRatio = 0;
};

}  // namespace Korvan::Curves
