#pragma once
// Keeps an object turned along the curve at a cursor, every frame (late update): its forward
// axis follows the tangent, its up axis leans toward the up hint, then the offset angles apply.
#include "platform/curve/CurveCursor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Korvan::Curves {

class CurveRotateByCursor final : public Engine::Behaviour {
public:
    CurveCursor* Cursor() const { return m_Cursor.Get(); }
    void SetCursor(CurveCursor* cursor) { m_Cursor = cursor; }
    Engine::Transform* ObjectToManipulate() const { return m_ObjectToManipulate.Get(); }
    void SetObjectToManipulate(Engine::Transform* target) { m_ObjectToManipulate = target; }
    // World up hint of the look rotation; world up by default.
    Engine::Vector3 UpHint() const { return m_UpHint; }
    void SetUpHint(Engine::Vector3 up) { m_UpHint = up; }
    // Euler angles (degrees) applied after the curve's orientation, about the curve-aligned axes.
    Engine::Vector3 OffsetAngle() const { return m_OffsetAngle; }
    void SetOffsetAngle(Engine::Vector3 angles) { m_OffsetAngle = angles; }

    // Turns the object now (does nothing while either is missing or the curve has no direction).
    void Apply();
    void LateUpdate() override { Apply(); }

private:
    Engine::Ref<CurveCursor> m_Cursor;
    Engine::Ref<Engine::Transform> m_ObjectToManipulate;
    Engine::Vector3 m_UpHint = Engine::Vector3::Up();
    Engine::Vector3 m_OffsetAngle;
};

}  // namespace Korvan::Curves
