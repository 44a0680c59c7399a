#pragma once
// A body that physics moves. Kinematic bodies follow their transform and push others; dynamic
// bodies are moved by gravity, forces and contacts and write their pose back to the transform
// after every step. A dynamic body is shaped by the first enabled, non-trigger collider on its
// own entity; its other colliders (triggers, colliders on child entities) follow the transform.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

enum class ForceMode {
    Force,           // a continuous force (mass-dependent) over the next step
    Acceleration,    // a continuous acceleration (mass-independent) over the next step
    Impulse,         // an instant change of momentum (mass-dependent)
    VelocityChange,  // an instant change of velocity (mass-independent)
};

class Rigidbody : public Component {
public:
    bool IsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool gravity) { m_UseGravity = gravity; }
    float Mass() const { return m_Mass; }
    // Clamped to a tiny positive mass; non-finite values are refused.
    void SetMass(float mass);
    // Linear drag: each step the velocity is divided by (1 + drag * dt).
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    Vector3 Velocity() const { return m_Velocity; }
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const { return m_AngularVelocity; }
    void SetAngularVelocity(Vector3 v);
    Vector3 Position() const;

    // Forces act on dynamic bodies at the next physics step; kinematic bodies ignore them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`: along the line from `position` lowered by
    // `upwardsModifier` to the body, with `force` falling linearly from the point to 0 at
    // `radius` (nothing beyond it; a radius of 0 means no fall-off). Distance is measured from
    // `position` itself to the body's position.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool m_IsKinematic = false;
    bool m_UseGravity = true;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    Vector3 m_Velocity;
    Vector3 m_AngularVelocity;
    // Accumulated until the next step: acceleration (continuous modes) and velocity change
    // (instant modes).
    Vector3 m_PendingAcceleration;
    Vector3 m_PendingVelocityChange;
};

}  // namespace Korvan::Engine
