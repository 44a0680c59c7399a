/*
 * Applies a chain of moves, turns and scales to a mesh and prepares what bending needs from it.
 * Each step goes through With, which folds it into one matrix without touching a vertex. Build
 * does the vertex work when a getter first asks, and the result is kept for the life of the value.
 */
#include "platform/spline/SourceMesh.h"

#include <algorithm>
#include <utility>

namespace Korvan::Splines {

using Engine::Vector3;

SourceMesh::SourceMesh(std::shared_ptr<const Engine::Mesh> mesh) : m_Mesh(std::move(mesh)) {}

SourceMesh SourceMesh::With(const Affine& step) const {
    // The new value starts without built data, which would belong to the old transform. Order
    // matters: Translate by 1 then Scale by 2 takes x = 3 to 8, the reverse to 7.
    SourceMesh next;
    next.m_Mesh = m_Mesh;
    next.m_Transform = step.After(m_Transform);
    return next;
}

SourceMesh SourceMesh::Translate(Vector3 translation) const { return With({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, translation}); }

SourceMesh SourceMesh::Rotate(Vector3 eulerDegrees) const { return Rotate(Engine::Quaternion::Euler(eulerDegrees)); }

SourceMesh SourceMesh::Rotate(Engine::Quaternion rotation) const {
    // Normalizing keeps the turn from also scaling the mesh.
    const Engine::Quaternion q = rotation.Normalized();
    return With({q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward(), {}});
}

SourceMesh SourceMesh::Scale(Vector3 scale) const { return With({{scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, scale.z}, {}}); }

const Engine::Mesh& SourceMesh::Data() const { return Build().data; }
float SourceMesh::MinX() const { return Build().minX; }
float SourceMesh::Length() const { return Build().length; }

const SourceMesh::Built& SourceMesh::Build() const {
    if (m_Built) return *m_Built;
    auto built = std::make_shared<Built>();
    if (m_Mesh) {
        const Engine::Mesh& src = *m_Mesh;
        Engine::Mesh& out = built->data;
        out.vertices.reserve(src.vertices.size());
        for (const Vector3& v : src.vertices) out.vertices.push_back(m_Transform.Point(v));
        out.uv = src.uv;
        out.triangles = src.triangles;
        // A negative determinant mirrors the mesh and turns its triangles inside out; 0, 1, 2
        // becomes 0, 2, 1 to undo that.
        if (m_Transform.Determinant() < 0)
            for (size_t i = 0; i + 2 < out.triangles.size(); i += 3) std::swap(out.triangles[i + 1], out.triangles[i + 2]);
        if (src.normals.size() == src.vertices.size()) {
            out.normals.reserve(src.normals.size());
            for (const Vector3& n : src.normals) out.normals.push_back(m_Transform.Normal(n).Normalized());
        } else {
            // Runs after the winding swap, so it sees the final vertices and triangles.
            out.RecalculateNormals();
        }
        if (!out.vertices.empty()) {
            float lo = out.vertices.front().x, hi = lo;
            for (const Vector3& v : out.vertices) {
                lo = std::min(lo, v.x);
                hi = std::max(hi, v.x);
            }
            built->minX = lo;
            built->length = hi - lo;
            std::vector<float>& xs = built->distinctX;
            for (const Vector3& v : out.vertices) xs.push_back(v.x);
            std::sort(xs.begin(), xs.end());
            // Only exactly equal values merge. Vertices at x = 2, 0, 2, 1 give 0, 1, 2 here and
            // the indices 2, 0, 2, 1 below.
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            built->distinctXIndex.reserve(out.vertices.size());
            for (const Vector3& v : out.vertices)
                built->distinctXIndex.push_back(static_cast<int>(std::lower_bound(xs.begin(), xs.end(), v.x) - xs.begin()));
        }
    }
    m_Built = std::move(built);
    return *m_Built;
}

}  // namespace Korvan::Splines
