/*
 * Copies a cursor's direction onto another transform as a rotation.
 */
#include "platform/curve/CurveRotateByCursor.h"

namespace Korvan::Curves {

using Engine::Quaternion;
using Engine::Vector3;

void CurveRotateByCursor::Apply() {
    CurveCursor* cursor = m_Cursor.Get();
    Engine::Transform* target = m_ObjectToManipulate.Get();
    if (!cursor || !target) return;
    Vector3 tangent = cursor->TangentWorld();
    // A tangent shorter than about 1e-6 gives no usable direction, so the previous rotation stays.
    if (tangent.SqrMagnitude() < 1e-12f) return;
    target->SetRotation(Quaternion::LookRotation(tangent, m_UpHint) * Quaternion::Euler(m_OffsetAngle));
}

}  // namespace Korvan::Curves
