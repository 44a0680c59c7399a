#pragma once
// Internal to the physics stand-in: a collider's Bullet shape and the data it borrows.
#include <btBulletCollisionCommon.h>

#include <memory>

namespace Korvan::Engine::detail {

struct ColliderShape {
    std::unique_ptr<btTriangleMesh> mesh;  // a concave mesh's triangles; outlives the shape
    std::unique_ptr<btCollisionShape> shape;
};

// Bullet's default margin pads hulls and triangles outwards; keep it thin so shapes keep their size.
inline constexpr btScalar c_ThinMargin = 0.001f;

}  // namespace Korvan::Engine::detail
