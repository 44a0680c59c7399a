#pragma once
// Triangle mesh data built in code (bent meshes, sample shapes), and the component that holds it
// for the entity's MeshRenderer. A renderer whose entity holds mesh data draws that data instead
// of the procedural mesh it names.
//
// Triangles hold three vertex indices each and wind like the procedural meshes: the standard
// cross product (b - a) x (c - a) points out of the surface.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty, or one per vertex
    std::vector<Vector2> uv;       // empty, or one per vertex
    std::vector<int> triangles;

    // Smallest box holding every vertex (zero for an empty mesh).
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;
    // Area-weighted face normals summed per vertex (shared vertices come out smooth).
    void RecalculateNormals();
};

class MeshFilter final : public Component {
public:
    // The data drawn (null: none). Whoever replaces or edits the data calls MarkChanged so the
    // renderer uploads it again.
    const std::shared_ptr<const Mesh>& SharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
        m_Mesh = std::move(mesh);
        MarkChanged();
    }
    void MarkChanged() { ++m_Version; }
    uint64_t Version() const { return m_Version; }

private:
    std::shared_ptr<const Mesh> m_Mesh;
    uint64_t m_Version = 0;
};

}  // namespace Korvan::Engine
