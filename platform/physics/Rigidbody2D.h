/*
 * Stores 2D body properties as plain values: apart from the clamps on mass and drag, setters only
 * write a member and getters read it back. Position has no member of its own and comes from the
 * transform. Gravity belongs to the current world, not to a body, and is reached through static
 * functions.
 */
#pragma once
// 2D bodies: the properties that kit code reads and writes. No 2D simulation runs.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D BodyType() const { return m_BodyType; }
    void SetBodyType(RigidbodyType2D type) { m_BodyType = type; }
    Vector2 Velocity() const { return m_Velocity; }
    void SetVelocity(Vector2 v) { m_Velocity = v; }
    float GravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale) { m_GravityScale = scale; }
    float Mass() const { return m_Mass; }
    void SetMass(float mass);
    float Drag() const { return m_Drag; }
    // Negative drag is stored as 0.
    void SetDrag(float drag) { m_Drag = drag < 0 ? 0 : drag; }
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag < 0 ? 0 : drag; }
    Vector2 Position() const;

private:
    RigidbodyType2D m_BodyType = RigidbodyType2D::Dynamic;
    // Independent of the transform: setting it moves nothing by itself.
    Vector2 m_Velocity;
    float m_GravityScale = 1.0f;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
};

class Physics2D {
public:
    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
};

}  // namespace Korvan::Engine
