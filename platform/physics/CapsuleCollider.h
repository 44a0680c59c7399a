#pragma once
#include "platform/physics/Collider.h"

namespace Korvan::Engine {

// A capsule along one local axis; `Height` is the full length including both caps.
class CapsuleCollider : public Collider {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    Axis Direction() const { return m_Direction; }
    void SetDirection(Axis axis);

    std::unique_ptr<detail::ColliderShape> BuildShape(Vector3 scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    Axis m_Direction = Axis::Y;
};

}  // namespace Korvan::Engine
