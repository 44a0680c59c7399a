#pragma once
#include "platform/physics/Collider.h"

namespace Korvan::Engine {

// An oriented box of the given size (full edge lengths, local space).
class BoxCollider : public Collider {
public:
    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 size);

    std::unique_ptr<detail::ColliderShape> BuildShape(Vector3 scale) const override;

private:
    Vector3 m_Size = Vector3::One();
};

}  // namespace Korvan::Engine
