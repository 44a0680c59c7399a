/*
 * Copies a cursor's world position onto another transform on each late update, without smoothing
 * or offset.
 */
#include "platform/curve/CurveTranslateByCursor.h"

namespace Korvan::Curves {

void CurveTranslateByCursor::Apply() {
    CurveCursor* cursor = m_Cursor.Get();
    Engine::Transform* target = m_ObjectToManipulate.Get();
    if (!cursor || !target) return;
    target->SetPosition(cursor->PositionWorld());
}

}  // namespace Korvan::Curves
