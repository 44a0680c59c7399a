/*
 * Turns a stored fraction of the curve's length into a distance, a world position or a tangent by
 * asking the math component on the same entity at each call. Only the fraction is kept, so the
 * cursor holds its relative place when the curve's length changes.
 */
#include "platform/curve/CurveCursor.h"

#include <cmath>
#include <string>

#include "platform/engine/Exception.h"

namespace Korvan::Curves {

using Engine::Vector3;

CurveCursor* CurveCursor::AddTo(Engine::Entity& curveEntity) {
    CurveMath::Require(curveEntity);
    return curveEntity.AddComponent<CurveCursor>();
}

CurveMath* CurveCursor::Math() const { return GetEntity().GetComponent<CurveMath>(); }

void CurveCursor::SetDistanceRatio(float ratio) {
    // NaN fails both comparisons of the clamp below and would be stored as is.
    if (std::isnan(ratio))
        throw ArgumentException("CurveCursor::SetDistanceRatio: the ratio is not a number on '" + Name() + "'", "ratio");
    m_DistanceRatio = ratio < 0 ? 0.0f : (ratio > 1 ? 1.0f : ratio);
}

float CurveCursor::Distance() const {
    const CurveMath* math = Math();
    return math ? m_DistanceRatio * math->TotalDistance() : 0.0f;
}

void CurveCursor::SetDistance(float distance) {
    const CurveMath* math = Math();
    float total = math ? math->TotalDistance() : 0.0f;
    // A curve without length gives 0 instead of a division by zero; distance 30 of 20 gives 1.5,
    // clamped to 1.
    SetDistanceRatio(total > 0 ? distance / total : 0.0f);
}

Vector3 CurveCursor::PositionWorld() const {
    const CurveMath* math = Math();
    return math ? math->ToWorldPosition(math->PositionByDistance(Distance())) : Vector3::Zero();
}

Vector3 CurveCursor::TangentWorld() const {
    const CurveMath* math = Math();
    return math ? math->ToWorldDirection(math->TangentByDistance(Distance())) : Vector3::Zero();
}

}  // namespace Korvan::Curves
