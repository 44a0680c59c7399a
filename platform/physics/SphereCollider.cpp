/*
 * Builds a Bullet sphere from the radius and the entity's scale, and reports a shape change after
 * each finite radius set.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/physics/ColliderShape.h"

namespace Korvan::Engine {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    m_Radius = std::max(radius, 0.0f);
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> SphereCollider::BuildShape(Vector3 scale) const {
    auto s = std::make_unique<detail::ColliderShape>();
    const float largest = std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 at scale (1, 3, 2) gives 1.5.
    s->shape = std::make_unique<btSphereShape>(std::max(m_Radius * largest, 1e-4f));
    return s;
}

}  // namespace Korvan::Engine
