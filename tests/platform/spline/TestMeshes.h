#pragma once
// Small meshes for the bending tests, built here so the tests do not lean on the renderer.
#include <memory>

#include "platform/engine/Mesh.h"

namespace Korvan::Splines::Testing {

// A unit cube about the origin: four vertices per face with the face's normal and UVs; triangles
// wind so that (b - a) x (c - a) points out.
inline std::shared_ptr<Engine::Mesh> UnitCube() {
    using Engine::Vector3;
    auto mesh = std::make_shared<Engine::Mesh>();
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[a] * sign;
            const Vector3 u = axes[(a + 1) % 3] * sign, v = Vector3::Cross(n, u);  // Cross(u, v) = n
            const int base = static_cast<int>(mesh->vertices.size());
            const Vector3 c = n * 0.5f;
            for (auto [du, dv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                mesh->vertices.push_back(c + u * (0.5f * du) + v * (0.5f * dv));
                mesh->normals.push_back(n);
                mesh->uv.push_back({(du + 1) * 0.5f, (dv + 1) * 0.5f});
            }
            mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return mesh;
}

// A strip along x from 0 to `length` with `segments` quads, 0.2 wide in z, lifted by `lift` in y.
inline std::shared_ptr<Engine::Mesh> Strip(float length, int segments, float lift = 0) {
    auto mesh = std::make_shared<Engine::Mesh>();
    for (int i = 0; i <= segments; ++i) {
        const float x = length * static_cast<float>(i) / static_cast<float>(segments);
        mesh->vertices.push_back({x, lift, -0.1f});
        mesh->vertices.push_back({x, lift, 0.1f});
        mesh->uv.push_back({x / length, 0});
        mesh->uv.push_back({x / length, 1});
        if (i == segments) break;
        const int b = 2 * i;
        mesh->triangles.insert(mesh->triangles.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    return mesh;
}

// A 1 × 1 × 1 bar about the origin cut into `segments` slices along x (open at both ends), so it
// bends smoothly: four sides, each with its own normal.
inline std::shared_ptr<Engine::Mesh> Bar(int segments) {
    using Engine::Vector3;
    auto mesh = std::make_shared<Engine::Mesh>();
    const Vector3 normals[4] = {Vector3::Up(), Vector3::Forward(), Vector3::Down(), Vector3::Back()};
    for (const Vector3& n : normals) {
        const Vector3 across = Vector3::Cross(n, Vector3::Right());  // along the side, square to x
        const int base = static_cast<int>(mesh->vertices.size());
        for (int i = 0; i <= segments; ++i) {
            const float x = -0.5f + static_cast<float>(i) / static_cast<float>(segments);
            for (float side : {-0.5f, 0.5f}) {
                mesh->vertices.push_back(Vector3{x, 0, 0} + n * 0.5f + across * side);
                mesh->normals.push_back(n);
                mesh->uv.push_back({x + 0.5f, side + 0.5f});
            }
            if (i == segments) break;
            const int b = base + 2 * i;
            // (b+2 - b) is +x, (b+1 - b) is `across`: Cross(x, across) = n keeps the side outward.
            mesh->triangles.insert(mesh->triangles.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
        }
    }
    return mesh;
}

}  // namespace Korvan::Splines::Testing
