/*
 * Connects a collider to its world's physics: enabling adds it, disabling removes it, and changes
 * in between are reported only while it has a proxy.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Entity.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Korvan::Engine {

void Collider::SetIsTrigger(bool trigger) {
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    // False means that the shape itself is unchanged and needs no rebuild.
    if (m_Link.proxy) GetWorld().System<PhysicsWorld>().ColliderChanged(*this, false);
}

void Collider::SetCenter(Vector3 center) {
    if (!center.IsFinite()) return;
    m_Center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (m_Link.proxy) GetWorld().System<PhysicsWorld>().ColliderChanged(*this, true);
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (Rigidbody* rb : t->GetEntity().GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { GetWorld().System<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    // Does nothing when the world has no physics system.
    if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

}  // namespace Korvan::Engine
