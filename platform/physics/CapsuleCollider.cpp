/*
 * Stores capsule dimensions, ignoring non-finite values and raising negative ones to zero, and
 * turns them into a Bullet capsule along the chosen axis. Each accepted change goes through
 * ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/physics/ColliderShape.h"

namespace Korvan::Engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    m_Radius = std::max(radius, 0.0f);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) return;
    m_Height = std::max(height, 0.0f);
    ShapeChanged();
}
void CapsuleCollider::SetDirection(Axis axis) {
    m_Direction = axis;
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> CapsuleCollider::BuildShape(Vector3 scale) const {
    auto s = std::make_unique<detail::ColliderShape>();
    const int axis = static_cast<int>(m_Direction);
    // The radius scales with the larger of the two cross-axis scales, the length with the axis.
    float cross = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) cross = std::max(cross, scale[i]);
    const float radius = std::max(m_Radius * cross, 1e-4f);
    // Raising the length to two radii keeps the cylinder from going negative; a short capsule
    // becomes a sphere. Along Y with radius 0.5, height 2 and scale (1, 3, 2), the radius is 1,
    // the length 6 and the cylinder 4.
    const float length = std::max(m_Height * scale[axis], 2 * radius);
    const float cylinder = length - 2 * radius;  // the straight part between the caps
    switch (m_Direction) {
        case Axis::X: s->shape = std::make_unique<btCapsuleShapeX>(radius, cylinder); break;
        case Axis::Y: s->shape = std::make_unique<btCapsuleShape>(radius, cylinder); break;
        case Axis::Z: s->shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder); break;
    }
    return s;
}

}  // namespace Korvan::Engine
