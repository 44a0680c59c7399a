#include "platform/render/MeshLibrary.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace Korvan::Render {
namespace {
using Engine::Mathf::PI;
using Engine::Vector3;

// Segments around (slices) and from pole to pole (stacks) of a round mesh, per level.
constexpr int c_Slices[] = {12, 20, 32};
constexpr int c_Stacks[] = {8, 12, 20};

struct Builder {
    MeshData data;
    int detail = 2;

    uint32_t Vertex(Vector3 p, Vector3 n, float u, float v) {
        data.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
        return static_cast<uint32_t>(data.vertices.size() - 1);
    }
    static Vector3 P(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
    static Vector3 N(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }
    // Adds a triangle wound so that its face normal agrees with its vertex normals; degenerate
    // ones (at a lathe's poles) are dropped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = data.vertices[a];
        const auto& vb = data.vertices[b];
        const auto& vc = data.vertices[c];
        const Vector3 face = Vector3::Cross(P(vb) - P(va), P(vc) - P(va));
        if (face.SqrMagnitude() < 1e-14f) return;
        if (Vector3::Dot(face, N(va) + N(vb) + N(vc)) < 0) std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face: four corners in order around it and its normal.
    void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        Quad(Vertex(a, n, 0, 0), Vertex(b, n, 1, 0), Vertex(c, n, 1, 1), Vertex(d, n, 0, 1));
    }
    void Box(Vector3 size, Vector3 centre = {}) {
        const Vector3 h = size * 0.5f;
        auto c = [&](float x, float y, float z) { return centre + Vector3{x * h.x, y * h.y, z * h.z}; };
        Face(c(-1, -1, -1), c(1, -1, -1), c(1, 1, -1), c(-1, 1, -1), {0, 0, -1});
        Face(c(1, -1, 1), c(-1, -1, 1), c(-1, 1, 1), c(1, 1, 1), {0, 0, 1});
        Face(c(-1, -1, 1), c(-1, -1, -1), c(-1, 1, -1), c(-1, 1, 1), {-1, 0, 0});
        Face(c(1, -1, -1), c(1, -1, 1), c(1, 1, 1), c(1, 1, -1), {1, 0, 0});
        Face(c(-1, 1, -1), c(1, 1, -1), c(1, 1, 1), c(-1, 1, 1), {0, 1, 0});
        Face(c(-1, -1, 1), c(1, -1, 1), c(1, -1, -1), c(-1, -1, -1), {0, -1, 0});
    }

    // A surface of revolution around the y axis. Each profile point: radius, height and the
    // profile normal (radial, vertical); repeat a point with another normal for a crease.
    struct ProfilePoint {
        float r, y, nr, ny;
    };
    void Lathe(const std::vector<ProfilePoint>& profile, int slices, Vector3 offset = {}, float scale = 1.0f) {
        const uint32_t base = static_cast<uint32_t>(data.vertices.size());
        const int cols = slices + 1;  // the seam is duplicated for the texture
        for (size_t i = 0; i < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            for (int j = 0; j < cols; ++j) {
                const float a = 2.0f * PI * static_cast<float>(j) / static_cast<float>(slices);
                const float ca = std::cos(a), sa = std::sin(a);
                Vertex(offset + Vector3{p.r * ca, p.y, p.r * sa} * scale, Vector3{p.nr * ca, p.ny, p.nr * sa}.Normalized(),
                       static_cast<float>(j) / static_cast<float>(slices),
                       static_cast<float>(i) / static_cast<float>(profile.size() - 1));
            }
        }
        for (size_t i = 0; i + 1 < profile.size(); ++i)
            for (int j = 0; j < slices; ++j) {
                const uint32_t a = base + static_cast<uint32_t>(i * static_cast<size_t>(cols) + static_cast<size_t>(j));
                const uint32_t b = a + static_cast<uint32_t>(cols);
                Quad(a, a + 1, b + 1, b);
            }
    }
    void Sphere(float radius, Vector3 centre = {}) { Sphere(radius, centre, c_Slices[detail], c_Stacks[detail]); }
    void Sphere(float radius, Vector3 centre, int slices, int stacks) {
        std::vector<ProfilePoint> p;
        for (int i = 0; i <= stacks; ++i) {
            const float t = PI * static_cast<float>(i) / static_cast<float>(stacks) - PI * 0.5f;
            p.push_back({radius * std::cos(t), radius * std::sin(t), std::cos(t), std::sin(t)});
        }
        Lathe(p, slices, centre);
    }
};

MeshData Star() {
    Builder b;
    constexpr int points = 5;
    constexpr float outer = 0.5f, inner = 0.21f, half = 0.1f;
    std::vector<Vector3> rim;
    for (int i = 0; i < points * 2; ++i) {
        const float a = PI * 0.5f + PI * static_cast<float>(i) / points;  // first point straight up
        const float r = i % 2 == 0 ? outer : inner;
        rim.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n{0, 0, side};
        const uint32_t centre = b.Vertex({0, 0, side * half}, n, 0.5f, 0.5f);
        std::vector<uint32_t> ring;
        for (const Vector3& p : rim) ring.push_back(b.Vertex(p + Vector3{0, 0, side * half}, n, p.x + 0.5f, p.y + 0.5f));
        for (size_t i = 0; i < ring.size(); ++i) b.Triangle(centre, ring[i], ring[(i + 1) % ring.size()]);
    }
    for (size_t i = 0; i < rim.size(); ++i) {
        const Vector3 a = rim[i], c = rim[(i + 1) % rim.size()];
        const Vector3 edge = c - a;
        const Vector3 n = Vector3{edge.y, -edge.x, 0}.Normalized();
        const Vector3 out = Vector3::Dot(n, a + c) < 0 ? -n : n;
        b.Face(a + Vector3{0, 0, -half}, c + Vector3{0, 0, -half}, c + Vector3{0, 0, half}, a + Vector3{0, 0, half}, out);
    }
    return std::move(b.data);
}

MeshData Pin(int detail) {
    Builder b;
    b.detail = detail;
    constexpr float r = 0.045f;
    // Tip at y -0.5, a cone up to -0.3, a shaft to 0.42, a round head on top.
    const float coneSlope = r / 0.2f;
    const float cn = 1.0f / std::sqrt(1.0f + coneSlope * coneSlope);
    b.Lathe({{0.0f, -0.5f, cn, -coneSlope * cn},
             {r, -0.3f, cn, -coneSlope * cn},
             {r, -0.3f, 1, 0},
             {r, 0.42f, 1, 0},
             {r, 0.42f, 0, 1},
             {0.0f, 0.42f, 0, 1}},
            c_Slices[detail] / 2 + 4);
    b.Sphere(0.08f, {0, 0.44f, 0}, c_Slices[detail] / 2 + 4, c_Stacks[detail] / 2 + 4);
    return std::move(b.data);
}

MeshData Hero(int detail) {
    Builder b;
    b.detail = detail;
    constexpr float r = 0.25f, halfBody = 0.25f;
    std::vector<Builder::ProfilePoint> p;
    const int cap = c_Stacks[detail] / 2;
    for (int i = 0; i <= cap; ++i) {  // lower hemisphere
        const float t = -PI * 0.5f + PI * 0.5f * static_cast<float>(i) / cap;
        p.push_back({r * std::cos(t), -halfBody + r * std::sin(t), std::cos(t), std::sin(t)});
    }
    for (int i = 0; i <= cap; ++i) {  // upper hemisphere
        const float t = PI * 0.5f * static_cast<float>(i) / cap;
        p.push_back({r * std::cos(t), halfBody + r * std::sin(t), std::cos(t), std::sin(t)});
    }
    b.Lathe(p, c_Slices[detail]);
    return std::move(b.data);
}

MeshData Cloud(int detail) {
    Builder b;
    b.detail = detail;
    b.Sphere(0.35f, {0, 0.05f, 0});
    b.Sphere(0.26f, {-0.38f, -0.05f, 0.02f});
    b.Sphere(0.28f, {0.38f, -0.04f, 0.02f});
    b.Sphere(0.24f, {0.12f, 0.2f, 0.05f});
    return std::move(b.data);
}
}  // namespace

const std::vector<std::string_view>& MeshLibrary::Names() {
    static const std::vector<std::string_view> names{"Sphere", "Star", "Platform", "Cloud", "Pin", "Hero", "Cube", "Quad"};
    return names;
}

int MeshLibrary::DetailFor(float pixelDiameter) {
    if (pixelDiameter < 64) return 0;
    if (pixelDiameter < 200) return 1;
    return 2;
}

MeshData MeshLibrary::Build(std::string_view name, int detail) {
    detail = detail < 0 ? 0 : (detail >= c_Levels ? c_Levels - 1 : detail);
    Builder b;
    b.detail = detail;
    if (name == "Sphere") {
        b.Sphere(0.5f);
    } else if (name == "Cube") {
        b.Box({1, 1, 1});
    } else if (name == "Platform") {
        b.Box({1, 0.25f, 1});
    } else if (name == "Quad") {
        b.Face({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    } else if (name == "Star") {
        return Star();
    } else if (name == "Pin") {
        return Pin(detail);
    } else if (name == "Hero") {
        return Hero(detail);
    } else if (name == "Cloud") {
        return Cloud(detail);
    }
    return std::move(b.data);
}

}  // namespace Korvan::Render
