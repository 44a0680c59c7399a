#pragma once
// A curve of points joined by cubic Bézier sections.
//
// Points are kept in one of three ways (the points mode): inline in the curve, as point components
// on the curve's entity, or as child entities that carry a point component each (their transforms
// then hold the positions). Positions are stored relative to the curve's entity transform.
#include <cstdint>
#include <vector>

#include "platform/curve/CurvePoint.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Korvan::Curves {

enum class PointsMode { Inline, Components, Entities };

// Keeps the points in one local plane: the coordinate off the plane is forced to 0.
enum class Mode2D { Off, XY, XZ, YZ };

class Curve final : public Engine::Component {
public:
    Curve() = default;
    Curve(const Curve&) = default;

    // Raised after every change of the points or of the settings below (not of the transform).
    Engine::Event<> Changed;

    // --- Points ---------------------------------------------------------------------------------
    int PointsCount() const;
    // The stored point (valid until the point list changes). Throws ArgumentException out of range.
    CurvePoint& Point(int index);
    const CurvePoint& Point(int index) const;
    // A copy of every point, in curve order (snapshots: writing to them leaves the curve as it is).
    std::vector<CurvePoint> Points() const;

    // A point value at a position in the curve's local (or world) coordinates; not yet added.
    CurvePoint CreatePointFromLocalPosition(Engine::Vector3 positionLocal, ControlType type = ControlType::None,
                                            Engine::Vector3 controlFirstLocal = {},
                                            Engine::Vector3 controlSecondLocal = {}) const;
    // From a world position, with both handles on the point.
    CurvePoint CreatePointFromWorldPosition(Engine::Vector3 positionWorld, ControlType type = ControlType::None) const;
    // From a world position and the world positions of the two handle ends.
    CurvePoint CreatePointFromWorldPosition(Engine::Vector3 positionWorld, ControlType type,
                                            Engine::Vector3 controlFirstWorld, Engine::Vector3 controlSecondWorld) const;

    // Appends (or inserts before `index`, 0 … count) a copy of `point`; returns the stored point.
    CurvePoint& AddPoint(const CurvePoint& point);
    CurvePoint& AddPoint(const CurvePoint& point, int index);
    void Delete(int index);
    void Clear();

    // --- Settings -------------------------------------------------------------------------------
    PointsMode GetPointsMode() const { return m_PointsMode; }
    // Moves the existing points into the new kind of storage.
    void SetPointsMode(PointsMode mode);
    bool Closed() const { return m_Closed; }
    void SetClosed(bool closed);
    Mode2D GetMode2D() const { return m_Mode2D; }
    // Flattens the existing points onto the plane.
    void SetMode2D(Mode2D mode);
    // Grid step that point positions snap to, in local units; 0 switches snapping off.
    float SnapStep() const { return m_SnapStep; }
    bool Snapping() const { return m_SnapStep > 0; }
    // Snaps the existing points. Throws ArgumentException for a negative or non-finite step.
    void SetSnapStep(float step);

    // --- Spaces ---------------------------------------------------------------------------------
    Engine::Vector3 ToWorld(Engine::Vector3 local) const;
    Engine::Vector3 ToLocal(Engine::Vector3 world) const;
    Engine::Vector3 ToWorldVector(Engine::Vector3 local) const;
    Engine::Vector3 ToLocalVector(Engine::Vector3 world) const;

    // --- Change tracking ------------------------------------------------------------------------
    // Changes with every change of the points or settings; unique across curves.
    uint64_t ChangeVersion() const { return m_ChangeVersion; }
    // Changes whenever the world placement of the curve moves: its transform, an ancestor's, or
    // (points mode Entities) a point entity's transform.
    uint64_t PlacementVersion() const;

    // The curve's 2D mode and snapping applied to a local position or handle.
    Engine::Vector3 ConstrainPosition(Engine::Vector3 local) const;
    Engine::Vector3 ConstrainHandle(Engine::Vector3 local) const;

    void OnCloned() override;

private:
    friend class CurvePoint;
    void MarkChanged();
    void Adopt(CurvePoint& point);
    CurvePoint& Insert(CurvePoint point, int index);
    void ReleaseStorage(int index);
    void CheckIndex(int index, const char* what) const;
    void ReapplyConstraints();

    std::vector<CurvePoint> m_Points;                               // points mode Inline
    std::vector<Engine::Ref<CurvePointComponent>> m_PointComponents;  // modes Components, Entities
    PointsMode m_PointsMode = PointsMode::Inline;
    bool m_Closed = false;
    Mode2D m_Mode2D = Mode2D::Off;
    float m_SnapStep = 0;
    uint64_t m_ChangeVersion = NextVersion();

    static uint64_t NextVersion();
};

}  // namespace Korvan::Curves
