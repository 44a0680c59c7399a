#pragma once
// Position, rotation and scale of an entity, relative to its parent; and the hierarchy.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& o)
        : Component(o), m_LocalPosition(o.m_LocalPosition), m_LocalRotation(o.m_LocalRotation), m_LocalScale(o.m_LocalScale) {}
    ~Transform() override;

    Vector3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 p) { m_LocalPosition = p; Changed(); }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion q) { m_LocalRotation = q.Normalized(); Changed(); }
    Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 s) { m_LocalScale = s; Changed(); }
    // All three local values at once: one change where three setters would make three.
    void SetLocalPose(Vector3 p, Quaternion q, Vector3 s) {
        m_LocalPosition = p;
        m_LocalRotation = q.Normalized();
        m_LocalScale = s;
        Changed();
    }

    // The world values: read from the cache while it holds, computed (and kept) otherwise.
    Vector3 Position() const { return PositionRef(); }
    void SetPosition(Vector3 p);
    Quaternion Rotation() const { return RotationRef(); }
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the hierarchy (exact for unrotated or uniformly scaled parents).
    Vector3 LossyScale() const { return ScaleRef(); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Vector3 TransformPoint(Vector3 local) const;
    // Where the parent's space puts a point of this transform's space: one step of TransformPoint.
    Vector3 ToParent(Vector3 v) const { return m_LocalPosition + m_LocalRotation * Vector3::Scale(m_LocalScale, v); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Rotation().Inverse() * d; }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    Transform* Parent() const { return m_Parent; }
    // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local values.
    // Null makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    const std::vector<Transform*>& Children() const { return m_Children; }
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int i) const { return m_Children.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& other) const;

    // Bumped on every change of this transform or an ancestor's; lets systems skip unchanged ones.
    uint64_t Version() const {
        if (m_Stale) Revalidate();
        return m_ChainVersion;
    }
    // Bumped only on changes of this transform's own local values or parent.
    uint64_t LocalVersion() const { return m_Version; }
    // The canvas layout reads this transform: from now on its changes raise World::LayoutVersion.
    void WatchForLayout() { m_LayoutReads = true; }

private:
    friend class World;
    friend class Entity;
    friend class TransformWatch;
    void Changed();
    // Marks the cached world values of this transform and its descendants stale.
    void Invalidate();
    // Brings the cache up to date with the parents (recomputed lazily, item by item).
    void Revalidate() const;
    // The cached world values by reference (computed first when missing): a chain of parents
    // hands them down without packing each into registers and out again.
    const Vector3& PositionRef() const { return !m_Stale && (m_Cached & c_Position) ? m_WorldPosition : ComputePosition(); }
    const Quaternion& RotationRef() const { return !m_Stale && (m_Cached & c_Rotation) ? m_WorldRotation : ComputeRotation(); }
    const Vector3& ScaleRef() const { return !m_Stale && (m_Cached & c_Scale) ? m_WorldScale : ComputeScale(); }
    const Vector3& ComputePosition() const;
    const Quaternion& ComputeRotation() const;
    const Vector3& ComputeScale() const;
    void DetachFromParent();

    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    uint64_t m_Version = 0;
    bool m_LayoutReads = false;
    // TransformWatch listeners to tell when this goes stale, and lists it is on (bit per listener).
    mutable uint8_t m_Armed = 0;
    mutable uint8_t m_Listed = 0;

    // World values computed from the locals up the parent chain, kept until this transform or an
    // ancestor changes. They are the very results the uncached walk gives: the same operations
    // in the same order. A stale transform's descendants are stale too, so marking stops early.
    enum CachedItem : uint8_t { c_Position = 1, c_Rotation = 2, c_Scale = 4 };
    mutable bool m_Stale = true;
    mutable uint8_t m_Cached = 0;
    mutable uint64_t m_ChainVersion = 0;
    // The local position in the grandparent's space (the parent's ToParent of it), kept while
    // this transform and its parent keep their versions: their larger one names it.
    mutable uint64_t m_InGrandparentKey = ~uint64_t{0};
    mutable Vector3 m_InGrandparent;
    mutable Vector3 m_WorldPosition;
    mutable Quaternion m_WorldRotation;
    mutable Vector3 m_WorldScale;
};

}  // namespace Korvan::Engine
