/*
 * Reads and writes a curve point in local or world space. World accessors convert through the
 * owning curve and then use the local ones, so constraints and change notices live in the local
 * setters. The position comes from the holder transform when there is one and from m_Position
 * otherwise, whereas the handles are kept here as offsets from the point. Without a curve, local
 * and world coordinates are treated as the same.
 */
#include "platform/curve/CurvePoint.h"

#include "platform/curve/Curve.h"

namespace Korvan::Curves {

using Engine::Vector3;

CurvePoint::CurvePoint(Vector3 positionLocal, ControlType type, Vector3 controlFirstLocal, Vector3 controlSecondLocal)
    : m_Position(positionLocal), m_ControlFirst(controlFirstLocal), m_ControlSecond(controlSecondLocal), m_ControlType(type) {
    // The mirrored type overrides whatever second handle was passed: a first handle of (-1, 0, 0)
    // makes it (1, 0, 0).
    if (type == ControlType::BezierSymmetric) m_ControlSecond = -m_ControlFirst;
}

Vector3 CurvePoint::ToWorldPoint(Vector3 local) const {
    const Curve* curve = m_Curve.Get();
    return curve ? curve->ToWorld(local) : local;
}
Vector3 CurvePoint::ToLocalPoint(Vector3 world) const {
    const Curve* curve = m_Curve.Get();
    return curve ? curve->ToLocal(world) : world;
}
void CurvePoint::Notify() const {
    if (!m_Stored) return;
    if (Curve* curve = m_Curve.Get()) curve->MarkChanged();
}

Vector3 CurvePoint::PositionLocal() const {
    const Engine::Transform* holder = m_Holder.Get();
    if (!holder) return m_Position;
    const Curve* curve = m_Curve.Get();
    if (!curve) return holder->Position();
    // A direct child's local position is already in the curve's space.
    if (holder->Parent() == &curve->GetTransform()) return holder->LocalPosition();
    return curve->ToLocal(holder->Position());
}

void CurvePoint::SetPositionLocal(Vector3 position) {
    const Curve* curve = m_Curve.Get();
    // Constrained before the branch, so the holder and m_Position both receive the adjusted value.
    if (curve) position = curve->ConstrainPosition(position);
    if (Engine::Transform* holder = m_Holder.Get()) {
        // A holder deeper in the hierarchy has another parent space, so its position has to go
        // through world space.
        if (curve && holder->Parent() == &curve->GetTransform())
            holder->SetLocalPosition(position);
        else
            holder->SetPosition(ToWorldPoint(position));
    } else {
        m_Position = position;
    }
    Notify();
}

Vector3 CurvePoint::PositionWorld() const { return ToWorldPoint(PositionLocal()); }
void CurvePoint::SetPositionWorld(Vector3 position) { SetPositionLocal(ToLocalPoint(position)); }

void CurvePoint::SetControlFirstLocal(Vector3 offset) {
    if (const Curve* curve = m_Curve.Get()) offset = curve->ConstrainHandle(offset);
    m_ControlFirst = offset;
    // Mirrors the constrained offset, so both handles stay exact opposites.
    if (m_ControlType == ControlType::BezierSymmetric) m_ControlSecond = -offset;
    Notify();
}

void CurvePoint::SetControlSecondLocal(Vector3 offset) {
    if (const Curve* curve = m_Curve.Get()) offset = curve->ConstrainHandle(offset);
    m_ControlSecond = offset;
    if (m_ControlType == ControlType::BezierSymmetric) m_ControlFirst = -offset;
    Notify();
}

Vector3 CurvePoint::ControlFirstWorld() const { return ToWorldPoint(PositionLocal() + m_ControlFirst); }
Vector3 CurvePoint::ControlSecondWorld() const { return ToWorldPoint(PositionLocal() + m_ControlSecond); }
// A handle end at local (3, 1, 0) on a point at (2, 0, 0) gives the offset (1, 1, 0).
void CurvePoint::SetControlFirstWorld(Vector3 position) { SetControlFirstLocal(ToLocalPoint(position) - PositionLocal()); }
void CurvePoint::SetControlSecondWorld(Vector3 position) { SetControlSecondLocal(ToLocalPoint(position) - PositionLocal()); }

void CurvePoint::SetControlType(ControlType type) {
    m_ControlType = type;
    // Switching to symmetric keeps the first handle and discards the second.
    if (type == ControlType::BezierSymmetric) m_ControlSecond = -m_ControlFirst;
    Notify();
}

}  // namespace Korvan::Curves
