/*
 * Checks and stores mesh data, then builds either a convex hull or an exact triangle shape from
 * it. Scale is baked into the points, so each build holds for one scale only.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <string>

#include "platform/engine/Debug.h"
#include "platform/physics/ColliderShape.h"

namespace Korvan::Engine {

// Everything is checked before anything is stored, so a rejected mesh leaves the previous one in
// place. BuildShape relies on this when it indexes vertices unchecked.
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError("MeshCollider: the triangle list of '" + Name() + "' is not a multiple of 3.");
        return;
    }
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            Debug::LogError("MeshCollider: triangle index " + std::to_string(index) + " of '" + Name() +
                            "' is outside its " + std::to_string(vertices.size()) + " vertices.");
            return;
        }
    }
    for (const Vector3& v : vertices) {
        if (!v.IsFinite()) {
            Debug::LogError("MeshCollider: a vertex of '" + Name() + "' is not finite.");
            return;
        }
    }
    m_Vertices = std::move(vertices);
    m_Triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (m_Convex == convex) return;
    m_Convex = convex;
    ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> MeshCollider::BuildHull(Vector3 scale) const {
    auto s = std::make_unique<detail::ColliderShape>();
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which would otherwise run for each point; the
    // single recalculation below is therefore required.
    for (const Vector3& v : m_Vertices) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
    // With no vertices, one point at the origin keeps the hull from being empty.
    if (m_Vertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    hull->setMargin(detail::c_ThinMargin);
    s->shape = std::move(hull);
    return s;
}

std::unique_ptr<detail::ColliderShape> MeshCollider::BuildShape(Vector3 scale) const {
    // Vertices without triangles have no surface to build, so they become a hull even when convex
    // is off.
    if (m_Convex || m_Triangles.empty()) return BuildHull(scale);
    auto s = std::make_unique<detail::ColliderShape>();
    s->mesh = std::make_unique<btTriangleMesh>();
    auto at = [&](size_t i) {
        const Vector3& v = m_Vertices[static_cast<size_t>(m_Triangles[i])];
        return btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
    };
    for (size_t i = 0; i + 2 < m_Triangles.size(); i += 3) s->mesh->addTriangle(at(i), at(i + 1), at(i + 2));
    // The shape only borrows the triangle mesh, so both must stay together in the returned object.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(s->mesh.get(), true);
    shape->setMargin(detail::c_ThinMargin);
    s->shape = std::move(shape);
    return s;
}

}  // namespace Korvan::Engine
