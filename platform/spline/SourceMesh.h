#pragma once
// The mesh a bender bends, with the transforms applied before bending. Each of Translate, Rotate
// and Scale returns a new value with its step applied after the earlier ones.
//
// The bender lays the mesh's x axis along the spline, from the mesh's smallest x on; y follows
// the spline's up side and z its side. The transformed data is built once per value (copies share
// it) on first use.
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Mesh.h"
#include "platform/spline/Affine.h"

namespace Korvan::Splines {

class SourceMesh {
public:
    SourceMesh() = default;
    explicit SourceMesh(std::shared_ptr<const Engine::Mesh> mesh);

    SourceMesh Translate(Engine::Vector3 translation) const;
    SourceMesh Rotate(Engine::Vector3 eulerDegrees) const;
    SourceMesh Rotate(Engine::Quaternion rotation) const;
    SourceMesh Scale(Engine::Vector3 scale) const;

    const std::shared_ptr<const Engine::Mesh>& Mesh() const { return m_Mesh; }
    bool HasMesh() const { return m_Mesh && !m_Mesh->vertices.empty(); }

    // The mesh with the transforms applied: normals present (computed where the mesh has none),
    // winding kept outward under a mirroring scale. Empty without a mesh.
    const Engine::Mesh& Data() const;
    float MinX() const;
    // The distinct x values of the data, ascending, and per vertex the index of its x: vertices
    // on one cross-section share their place on the spline, so it is found once per section.
    const std::vector<float>& DistinctX() const { return Build().distinctX; }
    const std::vector<int>& DistinctXIndex() const { return Build().distinctXIndex; }
    // Extent along x (the length one copy takes along the spline).
    float Length() const;

private:
    struct Built {
        Engine::Mesh data;
        float minX = 0, length = 0;
        std::vector<float> distinctX;
        std::vector<int> distinctXIndex;
    };
    SourceMesh With(const Affine& step) const;
    const Built& Build() const;

    std::shared_ptr<const Engine::Mesh> m_Mesh;
    Affine m_Transform;
    mutable std::shared_ptr<const Built> m_Built;
};

}  // namespace Korvan::Splines
