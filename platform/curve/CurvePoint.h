#pragma once
// One point of a curve: a position and two control handles in the curve's local space.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Korvan::Curves {

class Curve;

// How a point's handles shape the two sections that meet at it.
enum class ControlType {
    None,               // handles are ignored: the sections leave the point without a bend
    BezierSymmetric,    // the second handle is always the mirror of the first
    BezierIndependent,  // each handle is free
};

// A point as the curve stores it. Writing through a point that belongs to a curve applies the
// curve's 2D mode and snapping and raises the curve's change event.
//
// Handles: the first one points back toward the previous point, the second one forward. "Local"
// handle values are offsets from the point, in the curve's local axes; "World" handle values are
// the world positions of the handle ends.
class CurvePoint {
public:
    CurvePoint() = default;
    explicit CurvePoint(Engine::Vector3 positionLocal, ControlType type = ControlType::None,
                        Engine::Vector3 controlFirstLocal = {}, Engine::Vector3 controlSecondLocal = {});

    Engine::Vector3 PositionLocal() const;
    void SetPositionLocal(Engine::Vector3 position);
    Engine::Vector3 PositionWorld() const;
    void SetPositionWorld(Engine::Vector3 position);

    Engine::Vector3 ControlFirstLocal() const { return m_ControlFirst; }
    void SetControlFirstLocal(Engine::Vector3 offset);
    Engine::Vector3 ControlSecondLocal() const { return m_ControlSecond; }
    void SetControlSecondLocal(Engine::Vector3 offset);
    Engine::Vector3 ControlFirstWorld() const;
    void SetControlFirstWorld(Engine::Vector3 position);
    Engine::Vector3 ControlSecondWorld() const;
    void SetControlSecondWorld(Engine::Vector3 position);

    ControlType GetControlType() const { return m_ControlType; }
    void SetControlType(ControlType type);

    // The curve this point belongs to (null for a free-standing value).
    Curve* GetCurve() const { return m_Curve.Get(); }

private:
    friend class Curve;
    Engine::Vector3 ToWorldPoint(Engine::Vector3 local) const;
    Engine::Vector3 ToLocalPoint(Engine::Vector3 world) const;
    void Notify() const;

    Engine::Ref<Curve> m_Curve;
    // Set for points kept as entities: that entity's transform carries the position.
    Engine::Ref<Engine::Transform> m_Holder;
    // Kept by the curve (not a value made for it or copied out of it): writes raise its event.
    bool m_Stored = false;
    Engine::Vector3 m_Position;
    Engine::Vector3 m_ControlFirst;
    Engine::Vector3 m_ControlSecond;
    ControlType m_ControlType = ControlType::None;
};

// A point kept as a component, either on the curve's own entity or on a child entity of it
// (the curve's points modes Components and Entities).
class CurvePointComponent final : public Engine::Component {
public:
    CurvePoint& Point() { return m_Point; }
    const CurvePoint& Point() const { return m_Point; }

private:
    friend class Curve;
    CurvePoint m_Point;
};

}  // namespace Korvan::Curves
