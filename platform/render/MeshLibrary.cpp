#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    // A lathe whose normals follow the profile (r, y) from the bottom up; the outward side is
    // the right of the direction of travel, so the profile must run upwards.
    void SmoothLathe(const std::vector<std::pair<float, float>>& ry, int slices, Vector3 offset = {}) {
        std::vector<ProfilePoint> p;
        for (size_t i = 0; i < ry.size(); ++i) {
            const auto& a = ry[i > 0 ? i - 1 : i];
            const auto& b = ry[i + 1 < ry.size() ? i + 1 : i];
            const float dr = b.first - a.first, dy = b.second - a.second;
            p.push_back({ry[i].first, ry[i].second, dy, -dr});
        }
        Lathe(p, slices, offset);
    }
    // A round tube of `radius` through `path`, which lies in the x-y plane; its ends are open
    // (they sit inside other shapes or are too thin to see).
    void Tube(const std::vector<Vector3>& path, float radius, int sides) {
        const uint32_t base = static_cast<uint32_t>(data.vertices.size());
        const Vector3 z{0, 0, 1};
        for (size_t i = 0; i < path.size(); ++i) {
            const Vector3 tangent = (path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0]).Normalized();
            const Vector3 side = Vector3::Cross(tangent, z).Normalized();
            for (int j = 0; j <= sides; ++j) {
                const float a = 2.0f * PI * static_cast<float>(j) / static_cast<float>(sides);
                const Vector3 n = side * std::cos(a) + z * std::sin(a);
                Vertex(path[i] + n * radius, n, static_cast<float>(j) / static_cast<float>(sides),
                       static_cast<float>(i) / static_cast<float>(path.size() - 1));
            }
        }
        const uint32_t cols = static_cast<uint32_t>(sides + 1);
        for (uint32_t i = 0; i + 1 < path.size(); ++i)
            for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
                const uint32_t a = base + i * cols + j, b = a + cols;
                Quad(a, a + 1, b + 1, b);
            }
    }
    // A box whose twelve edges are cut at 45 degrees by `bevel`: the cut faces catch the light,
    // so a flat slab seen face on still shows its thickness.
    void BevelBox(Vector3 size, float bevel) {
        const Vector3 h = size * 0.5f;
        const float ix = h.x - bevel, iy = h.y - bevel, iz = h.z - bevel;
        for (int axis = 0; axis < 3; ++axis)
            for (float s : {-1.0f, 1.0f}) {
                // The main face on this side, inset by the bevel.
                auto at = [&](float u, float v) {
                    Vector3 p;
                    if (axis == 0) p = {s * h.x, u * iy, v * iz};
                    if (axis == 1) p = {u * ix, s * h.y, v * iz};
                    if (axis == 2) p = {u * ix, v * iy, s * h.z};
                    return p;
                };
                Vector3 n;
                (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = s;
                Face(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1), n);
            }
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const Vector3 px{sx * h.x, sy * iy, sz * iz}, py{sx * ix, sy * h.y, sz * iz}, pz{sx * ix, sy * iy, sz * h.z};
                    const Vector3 n = Vector3{sx, sy, sz}.Normalized();
                    Triangle(Vertex(px, n, 0, 0), Vertex(py, n, 1, 0), Vertex(pz, n, 0, 1));
                    // The three edge cuts that start at this corner, each drawn from its lower-sign end.
                    if (sz < 0) {  // edge along z between the x and y faces
                        const Vector3 e = Vector3{sx, sy, 0}.Normalized();
                        Face(px, py, {py.x, py.y, -py.z}, {px.x, px.y, -px.z}, e);
                    }
                    if (sy < 0) {  // along y between x and z
                        const Vector3 e = Vector3{sx, 0, sz}.Normalized();
                        Face(px, pz, {pz.x, -pz.y, pz.z}, {px.x, -px.y, px.z}, e);
                    }
                    if (sx < 0) {  // along x between y and z
                        const Vector3 e = Vector3{0, sy, sz}.Normalized();
                        Face(py, pz, {-pz.x, pz.y, pz.z}, {-py.x, py.y, py.z}, e);
                    }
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
    constexpr float outer = 0.5f, inner = 0.22f, half = 0.08f, crown = 0.09f;
    std::vector<Vector3> rim;
    for (int i = 0; i < points * 2; ++i) {
        const float a = PI * 0.5f + PI * static_cast<float>(i) / points;  // first point straight up
        const float r = i % 2 == 0 ? outer : inner;
        rim.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    // Each face rises to a crown at the centre, one flat facet per rim edge, so the light picks
    // out the ridges of the points.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 apex{0, 0, side * (half + crown)};
        for (size_t i = 0; i < rim.size(); ++i) {
            const Vector3 a = rim[i] + Vector3{0, 0, side * half}, c = rim[(i + 1) % rim.size()] + Vector3{0, 0, side * half};
            Vector3 n = Vector3::Cross(a - apex, c - apex).Normalized();
            if (n.z * side < 0) n = -n;
            b.Triangle(b.Vertex(apex, n, 0.5f, 0.5f), b.Vertex(a, n, a.x + 0.5f, a.y + 0.5f), b.Vertex(c, n, c.x + 0.5f, c.y + 0.5f));
        }
    }
    // The rim shares its vertices between neighbouring sides (normals pointing out of the
    // corner), so an outline shell inflated along them closes around the points.
    const uint32_t first = static_cast<uint32_t>(b.data.vertices.size());
    for (size_t i = 0; i < rim.size(); ++i) {
        const Vector3 prev = rim[(i + rim.size() - 1) % rim.size()], here = rim[i], next = rim[(i + 1) % rim.size()];
        auto outward = [](Vector3 from, Vector3 to) {
            const Vector3 e = to - from;
            const Vector3 n = Vector3{e.y, -e.x, 0}.Normalized();
            return Vector3::Dot(n, from + to) < 0 ? -n : n;
        };
        const Vector3 n = (outward(prev, here) + outward(here, next)).Normalized();
        b.Vertex(here + Vector3{0, 0, -half}, n, 0, 0);
        b.Vertex(here + Vector3{0, 0, half}, n, 0, 1);
    }
    const uint32_t count = static_cast<uint32_t>(rim.size());
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t a = first + 2 * i, c = first + 2 * ((i + 1) % count);
        b.Quad(a, c, c + 1, a + 1);
    }
    return std::move(b.data);
}

// A pin's needle: a sharp tip at y -0.5, a cone up to -0.3 and a shaft to 0.42, closed on top.
void NeedleShape(Builder& b, int detail) {
    constexpr float r = 0.045f;
    const float coneSlope = r / 0.2f;
    const float cn = 1.0f / std::sqrt(1.0f + coneSlope * coneSlope);
    b.Lathe({{0.0f, -0.5f, cn, -coneSlope * cn},
             {r, -0.3f, cn, -coneSlope * cn},
             {r, -0.3f, 1, 0},
             {r, 0.42f, 1, 0},
             {r, 0.42f, 0, 1},
             {0.0f, 0.42f, 0, 1}},
            c_Slices[detail] / 2 + 4);
}

MeshData Pin(int detail) {
    Builder b;
    b.detail = detail;
    NeedleShape(b, detail);
    b.Sphere(0.08f, {0, 0.44f, 0}, c_Slices[detail] / 2 + 4, c_Stacks[detail] / 2 + 4);
    return std::move(b.data);
}

MeshData Needle(int detail) {
    Builder b;
    b.detail = detail;
    NeedleShape(b, detail);
    return std::move(b.data);
}

// A soft pear: wider at the hips than at the shoulders, 0.5 wide and 1 high.
MeshData Hero(int detail) {
    Builder b;
    b.detail = detail;
    std::vector<std::pair<float, float>> ry;
    const int stacks = c_Stacks[detail];
    for (int i = 0; i <= stacks; ++i) {
        const float t = PI * static_cast<float>(i) / static_cast<float>(stacks);  // 0 bottom, pi top
        const float up = (1.0f - std::cos(t)) * 0.5f;
        ry.push_back({0.25f * std::sin(t) * (1.0f - 0.22f * up), -0.5f * std::cos(t)});
    }
    b.SmoothLathe(ry, c_Slices[detail]);
    return std::move(b.data);
}

// Many lobes of different sizes along a flattened base: a cumulus about 1.4 x 0.7.
MeshData Cloud(int detail) {
    Builder b;
    b.detail = detail;
    struct Lobe {
        float x, y, z, r;
    };
    constexpr Lobe lobes[] = {{0.0f, 0.06f, 0.0f, 0.3f},     {-0.3f, -0.02f, 0.03f, 0.23f}, {0.31f, 0.0f, 0.02f, 0.25f},
                              {-0.53f, -0.1f, 0.05f, 0.15f}, {0.56f, -0.09f, 0.05f, 0.16f}, {-0.14f, 0.24f, 0.06f, 0.2f},
                              {0.17f, 0.22f, 0.05f, 0.21f},  {0.0f, -0.12f, -0.04f, 0.22f}, {-0.36f, 0.12f, 0.08f, 0.15f}};
    for (const Lobe& l : lobes) {
        // Lower lobes are squashed so the base reads flat, as a cumulus has.
        // A lobe is a small part of a big mesh: the level below is round enough for it.
        const int lobeDetail = std::max(0, detail - 1);
        const uint32_t first = static_cast<uint32_t>(b.data.vertices.size());
        b.Sphere(l.r, {l.x, l.y, l.z}, c_Slices[lobeDetail], c_Stacks[lobeDetail]);
        for (size_t i = first; i < b.data.vertices.size(); ++i) {
            MeshVertex& v = b.data.vertices[i];
            if (v.position[1] < -0.12f) v.position[1] = -0.12f + (v.position[1] + 0.12f) * 0.35f;
        }
    }
    return std::move(b.data);
}

// A rubber balloon, 1 across: an egg narrower at the bottom, with a knot below (down to y -0.63).
MeshData Balloon(int detail) {
    Builder b;
    b.detail = detail;
    std::vector<std::pair<float, float>> ry{{0.0f, -0.63f}, {0.045f, -0.62f}, {0.06f, -0.59f}, {0.035f, -0.55f}};
    const int stacks = c_Stacks[detail];
    for (int i = 1; i <= stacks; ++i) {
        const float t = 0.09f + (PI - 0.09f) * static_cast<float>(i) / static_cast<float>(stacks);
        const float up = (1.0f - std::cos(t)) * 0.5f;
        ry.push_back({0.5f * std::sin(t) * (0.8f + 0.2f * up), -0.52f * std::cos(t)});
    }
    ry.back().first = 0.0f;
    b.SmoothLathe(ry, c_Slices[detail]);
    return std::move(b.data);
}

// A balloon's string hanging from y 0 down to -0.5, with a gentle wave.
MeshData String() {
    Builder b;
    std::vector<Vector3> path;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        path.push_back({0.04f * std::sin(t * 2.0f * PI), -0.5f * t, 0});
    }
    b.Tube(path, 0.02f, 6);
    return std::move(b.data);
}

// A bomb's fuse: a cord curling up and to the side from y 0 to about (0.12, 0.2).
MeshData Wick() {
    Builder b;
    std::vector<Vector3> path;
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        path.push_back({0.14f * t * t, 0.2f * t, 0});
    }
    b.Tube(path, 0.035f, 8);
    return std::move(b.data);
}

// Radius 0.5, from y -0.5 to 0.5, both ends closed.
MeshData Cylinder(int detail) {
    Builder b;
    b.Lathe({{0.0f, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 1}, {0.0f, 0.5f, 0, 1}},
            c_Slices[detail]);
    return std::move(b.data);
}
}  // namespace

const std::vector<std::string_view>& MeshLibrary::Names() {
    static const std::vector<std::string_view> names{"Sphere", "Star",  "Platform", "Cloud",  "Pin",  "Hero",    "Cube",
                                                     "Quad",   "Balloon", "String", "Needle", "Wick", "Cylinder"};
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
        b.BevelBox({1, 0.25f, 1}, 0.06f);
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
    } else if (name == "Balloon") {
        return Balloon(detail);
    } else if (name == "String") {
        return String();
    } else if (name == "Needle") {
        return Needle(detail);
    } else if (name == "Wick") {
        return Wick();
    } else if (name == "Cylinder") {
        return Cylinder(detail);
    }
    return std::move(b.data);
}

}  // namespace Korvan::Render
