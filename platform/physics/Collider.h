#pragma once
// Colliders: the shapes that take part in the physics world. A collider follows its entity's
// world pose (position, rotation, and its lossy scale scales the shape). It is in the world while
// it is enabled on an active entity; a trigger reports overlaps instead of pushing bodies apart.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

class Rigidbody;

namespace detail {
struct ColliderShape;
struct ColliderProxy;

// The collider's place in the physics world. A copy starts outside it, so cloned colliders
// register themselves when they are enabled.
class ColliderLink {
public:
    ColliderLink() = default;
    ColliderLink(const ColliderLink&) {}
    ColliderLink& operator=(const ColliderLink&) { return *this; }
    ColliderProxy* proxy = nullptr;
};
}  // namespace detail

class Collider : public Component {
public:
    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from the entity's origin, in local space (scaled with the entity).
    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center);

    // The body that moves this collider: a live Rigidbody on this entity or its nearest ancestor
    // that has one; null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    // Builds the shape at the given absolute lossy scale (physics internals).
    virtual std::unique_ptr<detail::ColliderShape> BuildShape(Vector3 scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape parameters changed: the physics world rebuilds the shape before its next use.
    void ShapeChanged();

private:
    friend struct detail::ColliderProxy;
    friend class PhysicsWorld;
    bool m_IsTrigger = false;
    Vector3 m_Center;
    detail::ColliderLink m_Link;
};

}  // namespace Korvan::Engine
