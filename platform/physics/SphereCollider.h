#pragma once
#include "platform/physics/Collider.h"

namespace Korvan::Engine {

// A sphere; its radius scales with the largest component of the entity's lossy scale.
class SphereCollider : public Collider {
public:
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

    std::unique_ptr<detail::ColliderShape> BuildShape(Vector3 scale) const override;

private:
    float m_Radius = 0.5f;
};

}  // namespace Korvan::Engine
