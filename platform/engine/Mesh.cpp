/*
 * Derives a mesh's bounding corners and smooth vertex normals by scanning its vertex and triangle
 * lists anew on each call.
 */
#include "platform/engine/Mesh.h"

namespace Korvan::Engine {

Vector3 Mesh::BoundsMin() const {
    if (vertices.empty()) return Vector3::Zero();
    // Starting from a real vertex rather than zero keeps the origin out of the bounds.
    Vector3 lo = vertices.front();
    for (const Vector3& v : vertices) lo = Vector3::Min(lo, v);
    return lo;
}

Vector3 Mesh::BoundsMax() const {
    if (vertices.empty()) return Vector3::Zero();
    Vector3 hi = vertices.front();
    for (const Vector3& v : vertices) hi = Vector3::Max(hi, v);
    return hi;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    const size_t count = vertices.size();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                   c = static_cast<size_t>(triangles[i + 2]);
        // A negative index turns into a huge size_t, so this one test skips it as well.
        if (a >= count || b >= count || c >= count) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices without a usable face keep a zero normal.
    for (Vector3& n : normals) n = n.Normalized();
}

}  // namespace Korvan::Engine
