/*
 * Edits a curve's list of points and hides its three kinds of storage behind one set of methods.
 * An added point passes through the plane and snap constraints, then goes into the storage that
 * the points mode selects, and readers reach it through Point in each mode. A completed edit ends
 * in MarkChanged, so a cache can compare version numbers instead of listening for the event. The
 * helpers that insert, release and re-constrain points announce nothing themselves, which lets
 * their callers loop over them and report one change.
 */
#include "platform/curve/Curve.h"

#include <atomic>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/World.h"

namespace Korvan::Curves {

using Engine::Vector3;

// Unique across the process (curves of several worlds on several threads draw from it).
uint64_t Curve::NextVersion() {
    static std::atomic<uint64_t> s_Counter{0};
    // fetch_add returns the old value, so the first version is 1 and 0 stays free to mean "nothing
    // built yet" in CurveMath. Relaxed order is enough because only the uniqueness of the number
    // matters, not the order of other memory writes.
    return s_Counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Curve::MarkChanged() {
    // The version moves before the event fires, so a handler that queries the curve's math already
    // triggers a rebuild.
    m_ChangeVersion = NextVersion();
    Changed.Invoke();
}

// The copy constructor copies the version too; drawing a new one keeps the clone from sharing a
// number with its source.
void Curve::OnCloned() { m_ChangeVersion = NextVersion(); }

int Curve::PointsCount() const {
    return static_cast<int>(m_PointsMode == PointsMode::Inline ? m_Points.size() : m_PointComponents.size());
}

void Curve::CheckIndex(int index, const char* what) const {
    int count = PointsCount();
    if (index < 0 || index >= count)
        throw ArgumentException(std::string(what) + ": point index " + std::to_string(index) + " is out of range [0, " +
                                    std::to_string(count) + ") on curve '" + Name() + "'",
                                "index");
}

CurvePoint& Curve::Point(int index) {
    CheckIndex(index, "Curve::Point");
    if (m_PointsMode == PointsMode::Inline) return m_Points[static_cast<size_t>(index)];
    CurvePointComponent* c = m_PointComponents[static_cast<size_t>(index)].Get();
    if (!c)
        throw NullReferenceException("Curve::Point: the component of point " + std::to_string(index) + " of curve '" +
                                     Name() + "' has been destroyed");
    // In both component modes the component owns the point, so the reference survives a
    // reallocation of the list of refs, but not the destruction of the component.
    return c->m_Point;
}

const CurvePoint& Curve::Point(int index) const { return const_cast<Curve*>(this)->Point(index); }

std::vector<CurvePoint> Curve::Points() const {
    std::vector<CurvePoint> out;
    int count = PointsCount();
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CurvePoint& p = Point(i);
        // The position is read through PositionLocal because in Entities mode the child's
        // transform holds it. The copy gets neither the holder nor the stored mark, which keeps it
        // detached from the storage.
        CurvePoint copy(p.PositionLocal(), p.m_ControlType, p.m_ControlFirst, p.m_ControlSecond);
        copy.m_Curve = this;
        out.push_back(std::move(copy));
    }
    return out;
}

CurvePoint Curve::CreatePointFromLocalPosition(Vector3 positionLocal, ControlType type, Vector3 controlFirstLocal,
                                               Vector3 controlSecondLocal) const {
    CurvePoint p(positionLocal, type, controlFirstLocal, controlSecondLocal);
    p.m_Curve = this;
    return p;
}

CurvePoint Curve::CreatePointFromWorldPosition(Vector3 positionWorld, ControlType type) const {
    return CreatePointFromLocalPosition(ToLocal(positionWorld), type);
}

CurvePoint Curve::CreatePointFromWorldPosition(Vector3 positionWorld, ControlType type, Vector3 controlFirstWorld,
                                               Vector3 controlSecondWorld) const {
    Vector3 local = ToLocal(positionWorld);
    // Handles are kept as offsets from their point. With the point at local (1, 0, 0) and a handle
    // end at local (3, 0, 0), the stored handle is (2, 0, 0).
    return CreatePointFromLocalPosition(local, type, ToLocal(controlFirstWorld) - local, ToLocal(controlSecondWorld) - local);
}

CurvePoint& Curve::AddPoint(const CurvePoint& point) { return AddPoint(point, PointsCount()); }

CurvePoint& Curve::AddPoint(const CurvePoint& point, int index) {
    // Unlike CheckIndex, this accepts index == count, which means append.
    if (index < 0 || index > PointsCount())
        throw ArgumentException("Curve::AddPoint: insertion index " + std::to_string(index) + " is out of range [0, " +
                                    std::to_string(PointsCount()) + "] on curve '" + Name() + "'",
                                "index");
    // The constructor mirrors the first handle of a symmetric point.
    CurvePoint value(ConstrainPosition(point.PositionLocal()), point.m_ControlType, ConstrainHandle(point.m_ControlFirst),
                     ConstrainHandle(point.m_ControlSecond));
    CurvePoint& stored = Insert(std::move(value), index);
    MarkChanged();
    return stored;
}

// Stores the value as given: constraints are the caller's job. Any holder carried over from the
// source point is dropped first, so a copy of another curve's point cannot stay tied to that
// curve's entity.
CurvePoint& Curve::Insert(CurvePoint value, int index) {
    value.m_Curve = this;
    value.m_Holder = nullptr;
    value.m_Stored = true;
    auto at = static_cast<std::ptrdiff_t>(index);
    switch (m_PointsMode) {
        case PointsMode::Inline:
            return *m_Points.insert(m_Points.begin() + at, std::move(value));
        case PointsMode::Components: {
            auto* c = GetEntity().AddComponent<CurvePointComponent>();
            c->m_Point = std::move(value);
            m_PointComponents.insert(m_PointComponents.begin() + at, Engine::Ref<CurvePointComponent>(c));
            return c->m_Point;
        }
        case PointsMode::Entities: {
            Engine::Entity* e = Engine::Entity::Create("Point", &GetTransform());
            auto* c = e->AddComponent<CurvePointComponent>();
            // Read before the move below, since the value should not be relied on afterwards.
            Vector3 position = value.m_Position;
            c->m_Point = std::move(value);
            c->m_Point.m_Holder = &e->GetTransform();
            e->GetTransform().SetLocalPosition(position);
            m_PointComponents.insert(m_PointComponents.begin() + at, Engine::Ref<CurvePointComponent>(c));
            return c->m_Point;
        }
    }
    throw Exception("Curve::Insert: unknown points mode");
}

// Destroys what backs a point but leaves its list entry, so the count and the other indices hold
// while a caller loops. Inline points need nothing, and a component that is already gone is
// skipped.
void Curve::ReleaseStorage(int index) {
    if (m_PointsMode == PointsMode::Inline) return;
    CurvePointComponent* c = m_PointComponents[static_cast<size_t>(index)].Get();
    if (!c) return;
    // In Entities mode the child exists only for its point and goes as a whole. In Components mode
    // the entity is the curve's own, so only the component may be destroyed.
    if (m_PointsMode == PointsMode::Entities)
        c->GetWorld().Destroy(&c->GetEntity());
    else
        c->GetWorld().Destroy(c);
}

void Curve::Delete(int index) {
    CheckIndex(index, "Curve::Delete");
    // Must come before the erase, because the component is looked up by this index.
    ReleaseStorage(index);
    if (m_PointsMode == PointsMode::Inline)
        m_Points.erase(m_Points.begin() + static_cast<std::ptrdiff_t>(index));
    else
        m_PointComponents.erase(m_PointComponents.begin() + static_cast<std::ptrdiff_t>(index));
    MarkChanged();
}

void Curve::Clear() {
    for (int i = 0; i < PointsCount(); ++i) ReleaseStorage(i);
    m_Points.clear();
    m_PointComponents.clear();
    MarkChanged();
}

void Curve::SetPointsMode(PointsMode mode) {
    if (mode == m_PointsMode) return;
    // The snapshot comes first because releasing destroys the data. If a point's component is
    // gone, Point throws here, before anything has been altered.
    std::vector<CurvePoint> points = Points();
    for (int i = 0; i < PointsCount(); ++i) ReleaseStorage(i);
    m_Points.clear();
    m_PointComponents.clear();
    // Switched only after the old storage is released: PointsCount and ReleaseStorage go by the
    // old mode, Insert below by the new one.
    m_PointsMode = mode;
    for (size_t i = 0; i < points.size(); ++i) Insert(points[i], static_cast<int>(i));
    MarkChanged();
}

void Curve::SetClosed(bool closed) {
    if (closed == m_Closed) return;
    m_Closed = closed;
    MarkChanged();
}

void Curve::SetMode2D(Mode2D mode) {
    if (mode == m_Mode2D) return;
    m_Mode2D = mode;
    // Going back to Off does not restore the coordinates that an earlier plane set to 0.
    ReapplyConstraints();
    MarkChanged();
}

void Curve::SetSnapStep(float step) {
    // The finite test is needed for NaN, which would pass "step < 0" unnoticed.
    if (!std::isfinite(step) || step < 0)
        throw ArgumentException("Curve::SetSnapStep: the step must be 0 (off) or a positive number, got " +
                                    std::to_string(step) + " on curve '" + Name() + "'",
                                "step");
    if (step == m_SnapStep) return;
    m_SnapStep = step;
    // Runs after the assignment, since ConstrainPosition reads m_SnapStep.
    ReapplyConstraints();
    MarkChanged();
}

void Curve::ReapplyConstraints() {
    for (int i = 0; i < PointsCount(); ++i) {
        CurvePoint& p = Point(i);
        Vector3 position = ConstrainPosition(p.PositionLocal());
        // A point with a holder keeps its position in that transform, which is set here in world
        // space, hence the ToWorld.
        if (Engine::Transform* holder = p.m_Holder.Get())
            holder->SetPosition(ToWorld(position));
        else
            p.m_Position = position;
        p.m_ControlFirst = ConstrainHandle(p.m_ControlFirst);
        p.m_ControlSecond = ConstrainHandle(p.m_ControlSecond);
    }
}

// Handles are flattened but not snapped. As they are offsets, a 0 off the plane keeps the handle's
// end in the plane of its point.
Vector3 Curve::ConstrainHandle(Vector3 v) const {
    switch (m_Mode2D) {
        case Mode2D::Off: break;
        case Mode2D::XY: v.z = 0; break;
        case Mode2D::XZ: v.y = 0; break;
        case Mode2D::YZ: v.x = 0; break;
    }
    return v;
}

Vector3 Curve::ConstrainPosition(Vector3 v) const {
    v = ConstrainHandle(v);
    if (m_SnapStep > 0) {
        // Rounds to the nearest multiple of the step, halves away from zero: with step 0.5, 1.3
        // gives 2.6, then 3, then 1.5, and -1.25 gives -1.5.
        for (int axis = 0; axis < 3; ++axis) v[axis] = std::round(v[axis] / m_SnapStep) * m_SnapStep;
    }
    return v;
}

Vector3 Curve::ToWorld(Vector3 local) const { return GetTransform().TransformPoint(local); }
Vector3 Curve::ToLocal(Vector3 world) const { return GetTransform().InverseTransformPoint(world); }

Vector3 Curve::ToWorldVector(Vector3 local) const {
    const Engine::Transform& t = GetTransform();
    // Subtracting the transformed origin cancels the translation, leaving rotation and scale.
    return t.TransformPoint(local) - t.TransformPoint(Vector3::Zero());
}
Vector3 Curve::ToLocalVector(Vector3 world) const {
    const Engine::Transform& t = GetTransform();
    return t.InverseTransformPoint(world) - t.InverseTransformPoint(Vector3::Zero());
}

uint64_t Curve::PlacementVersion() const {
    uint64_t v = GetTransform().Version();
    if (m_PointsMode == PointsMode::Entities) {
        // Moving a point entity does not pass through MarkChanged, so the children's transform
        // versions are folded in here. Refs to destroyed components are skipped.
        for (const auto& ref : m_PointComponents)
            if (const CurvePointComponent* c = ref.Get()) v = std::max(v, c->GetTransform().Version());
    }
    return v;
}

}  // namespace Korvan::Curves
