/*
 * Keeps a box's size finite and non-negative and builds its Bullet shape from it.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/ColliderShape.h"

namespace Korvan::Engine {

void BoxCollider::SetSize(Vector3 size) {
    if (!size.IsFinite()) return;
    m_Size = Vector3::Max(size, Vector3::Zero());
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> BoxCollider::BuildShape(Vector3 scale) const {
    auto s = std::make_unique<detail::ColliderShape>();
    // Bullet takes half extents: size (2, 1, 0) at scale (1, 3, 1) gives (1, 1.5, 0.0001), the
    // floor keeping flat boxes from vanishing.
    const Vector3 half = Vector3::Max(Vector3::Scale(m_Size, scale) * 0.5f, Vector3{1e-4f, 1e-4f, 1e-4f});
    s->shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    return s;
}

}  // namespace Korvan::Engine
