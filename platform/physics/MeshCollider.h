#pragma once
// A collider from a triangle mesh: convex (the hull of the vertices) or concave (the triangles).
// Concave meshes collide with convex shapes only (two concave meshes never meet), and a dynamic
// body always uses the convex hull of its mesh.
#include <vector>

#include "platform/physics/Collider.h"

namespace Korvan::Engine {

class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    const std::vector<int>& Triangles() const { return m_Triangles; }
    // `triangles` holds three vertex indices per triangle; out-of-range indices are refused
    // (logged) and leave the mesh as it was.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    bool Convex() const { return m_Convex; }
    void SetConvex(bool convex);

    std::unique_ptr<detail::ColliderShape> BuildShape(Vector3 scale) const override;
    // The convex hull whatever the flag says (dynamic bodies).
    std::unique_ptr<detail::ColliderShape> BuildHull(Vector3 scale) const;

private:
    std::vector<Vector3> m_Vertices;
    std::vector<int> m_Triangles;
    bool m_Convex = false;
};

}  // namespace Korvan::Engine
