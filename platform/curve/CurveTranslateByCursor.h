#pragma once
// Keeps an object at a cursor's place on the curve, every frame (late update, so it sees the
// cursor as moved by this frame's updates and routines).
#include "platform/curve/CurveCursor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Korvan::Curves {

class CurveTranslateByCursor final : public Engine::Behaviour {
public:
    CurveCursor* Cursor() const { return m_Cursor.Get(); }
    void SetCursor(CurveCursor* cursor) { m_Cursor = cursor; }
    Engine::Transform* ObjectToManipulate() const { return m_ObjectToManipulate.Get(); }
    void SetObjectToManipulate(Engine::Transform* target) { m_ObjectToManipulate = target; }

    // Moves the object to the cursor now (does nothing while either is missing).
    void Apply();
    void LateUpdate() override { Apply(); }

private:
    Engine::Ref<CurveCursor> m_Cursor;
    Engine::Ref<Engine::Transform> m_ObjectToManipulate;
};

}  // namespace Korvan::Curves
