/*
 * Clamps the 2D mass, reads the planar position from the 3D transform, and keeps gravity in the
 * current world's context, so a change in one world leaves others alone.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/engine/Entity.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
struct Gravity2DState {
    Vector2 g{0, -9.81f};
};
Vector2& Gravity2D() { return World::Current().Context<Gravity2DState>().g; }
}  // namespace

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass)) return;
    // Keeps the mass positive: 0 becomes 0.0001.
    m_Mass = std::max(mass, 0.0001f);
}
Vector2 Rigidbody2D::Position() const { return static_cast<Vector2>(GetTransform().Position()); }

Vector2 Physics2D::Gravity() { return Gravity2D(); }
void Physics2D::SetGravity(Vector2 gravity) {
    if (gravity.IsFinite()) Gravity2D() = gravity;
}

}  // namespace Korvan::Engine
