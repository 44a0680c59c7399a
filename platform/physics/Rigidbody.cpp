/*
 * Keeps the state a body hands to the physics step: setters refuse or clamp bad values, and
 * AddForce sums pushes into two pending vectors, one of acceleration and one of velocity change.
 * AddExplosionForce works out one push and passes it to AddForce, so mass and kinematic rules are
 * the same for both. Enabling the component registers it with the PhysicsWorld, and disabling
 * removes it.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/Entity.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace Korvan::Engine {
namespace {
constexpr float c_MinMass = 1e-7f;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_IsKinematic == kinematic) return;
    m_IsKinematic = kinematic;
    // A disabled body is not registered, so there is nothing to announce until OnEnable adds it.
    if (IsActiveAndEnabled())
        if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->RigidbodyChanged();
}
void Rigidbody::SetMass(float mass) {
    // Tested first because std::max would let a NaN mass through, and AddForce divides by the
    // mass.
    if (!std::isfinite(mass)) return;
    m_Mass = std::max(mass, c_MinMass);
}
void Rigidbody::SetDrag(float drag) {
    if (std::isfinite(drag)) m_Drag = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float drag) {
    if (std::isfinite(drag)) m_AngularDrag = std::max(drag, 0.0f);
}
void Rigidbody::SetVelocity(Vector3 v) {
    if (v.IsFinite()) m_Velocity = v;
}
void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (v.IsFinite()) m_AngularVelocity = v;
}
Vector3 Rigidbody::Position() const { return GetTransform().Position(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!force.IsFinite() || m_IsKinematic) return;
    switch (mode) {
        // The mass at the time of the call counts: force 10 on mass 2 adds 5, and a later SetMass
        // does not rescale it.
        case ForceMode::Force: m_PendingAcceleration += force / m_Mass; break;
        case ForceMode::Acceleration: m_PendingAcceleration += force; break;
        case ForceMode::Impulse: m_PendingVelocityChange += force / m_Mass; break;
        case ForceMode::VelocityChange: m_PendingVelocityChange += force; break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !position.IsFinite())
        return;
    const Vector3 body = Position();
    const float distance = Vector3::Distance(body, position);
    float strength = force;
    if (radius > 0) {
        if (distance > radius) return;
        // With radius 10 and distance 4, 0.6 of the force is left.
        strength *= 1.0f - distance / radius;
    }
    const Vector3 from = position - Vector3{0, upwardsModifier, 0};
    const Vector3 direction = (body - from).Normalized();
    AddForce(direction * strength, mode);
}

void Rigidbody::OnEnable() { GetWorld().System<PhysicsWorld>().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
    if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->RemoveRigidbody(*this);
}

}  // namespace Korvan::Engine
