/*
 * Turns a world's active colliders into flat line segments for one camera. ForEachColliderOutline
 * walks the colliders and hands each to the Outliner method for its shape. Those methods build
 * points in world space and pass them in pairs to Line, which projects both ends and calls the
 * callback at once, so nothing is collected. The trigger flag is state shared by all shapes: it
 * stays until it is set again, so it has to be set before each collider is drawn.
 */
#include "app/ColliderOutlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace Korvan::App {

namespace {
using Engine::Vector3;

constexpr int c_CircleSegments = 24;
constexpr size_t c_MaxMeshTriangles = 4096;  // enough for the game's meshes; a huge one is cut short

class Outliner {
public:
    // Keeps references to both arguments, so the camera and the callback must outlive this object.
    // The right and up vectors are read once, so circles would face the wrong way if the camera
    // turned while it is in use.
    Outliner(const Engine::Camera& camera, const std::function<void(const OutlineSegment&)>& emit) : m_Camera(camera), m_Emit(emit) {
        const Engine::Transform& t = camera.GetTransform();
        m_Right = t.Right();
        m_Up = t.Up();
    }

    void Line(Vector3 a, Vector3 b) const {
        const Vector3 sa = m_Camera.WorldToScreenPoint(a), sb = m_Camera.WorldToScreenPoint(b);
        // A line with just one end behind the camera is dropped whole, not clipped, so a long edge
        // running past the camera disappears.
        if (sa.z <= 0 || sb.z <= 0) return;  // behind the camera
        m_Emit({{sa.x, sa.y}, {sb.x, sb.y}, m_Trigger});
    }
    void Circle(Vector3 center, float radius) const {
        // The last segment ends at i = 24, a full turn, which closes the circle.
        for (int i = 0; i < c_CircleSegments; ++i) Line(OnCircle(center, radius, i), OnCircle(center, radius, i + 1));
    }

    void Sphere(const Engine::SphereCollider& s) const {
        const Engine::Transform& t = s.GetTransform();
        // The largest absolute axis scale keeps the outline round: radius 0.5 under scale (1, -2,
        // 1) is drawn as 1.
        Circle(t.TransformPoint(s.Center()), s.Radius() * MaxAbs(t.LossyScale()));
    }
    void Box(const Engine::BoxCollider& b) const {
        const Engine::Transform& t = b.GetTransform();
        Vector3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Bit 0 of i picks the side in x, bit 1 in y and bit 2 in z, so i = 5 is (+0.5, -0.5,
            // +0.5).
            const Vector3 sign{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
            const Vector3 size = b.Size();
            corners[i] = t.TransformPoint(b.Center() + Vector3{sign.x * size.x, sign.y * size.y, sign.z * size.z});
        }
        // Corners whose numbers differ in one bit share an edge. Going only from a clear bit to a
        // set one gives each edge once: 8 * 3 / 2 = 12.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(i & bit)) Line(corners[i], corners[i | bit]);
    }
    void Capsule(const Engine::CapsuleCollider& c) const {
        const Engine::Transform& t = c.GetTransform();
        const float scale = MaxAbs(t.LossyScale());
        const float radius = c.Radius() * scale;
        Vector3 axis;
        // The direction's number is the vector index, so it must be 0, 1 or 2.
        axis[static_cast<int>(c.Direction())] = 1;
        // Distance from the middle to each cap's center: height 2 and radius 0.5 at scale 1 give
        // 0.5. The clamp turns a capsule shorter than its diameter into a sphere.
        const Vector3 along = t.TransformDirection(axis) * std::max(0.0f, c.Height() * scale * 0.5f - radius);
        const Vector3 center = t.TransformPoint(c.Center());
        Circle(center + along, radius);
        Circle(center - along, radius);
        // The sides: offset across the axis within the view plane.
        Vector3 across = m_Right * Vector3::Dot(along, m_Up) - m_Up * Vector3::Dot(along, m_Right);
        // The offset is the view-plane part of the axis turned a quarter: 3 right and 4 up becomes
        // 4 right and 3 down. A clamped, zero-length axis also ends here, before the division by
        // its length.
        if (across.Magnitude() < 1e-6f) return;  // the axis points at the camera: the circles are the outline
        across = across.Normalized() * radius;
        Line(center + along + across, center - along + across);
        Line(center + along - across, center - along - across);
    }
    void Mesh(const Engine::MeshCollider& m) const {
        const Engine::Transform& t = m.GetTransform();
        const auto& v = m.Vertices();
        const auto& tri = m.Triangles();
        // The whole-number division ignores an incomplete last triple, which keeps 3 * k + 2
        // inside the index list.
        const size_t count = std::min(tri.size() / 3, c_MaxMeshTriangles);
        for (size_t k = 0; k < count; ++k) {
            const Vector3 a = t.TransformPoint(v[static_cast<size_t>(tri[3 * k])]);
            const Vector3 b = t.TransformPoint(v[static_cast<size_t>(tri[3 * k + 1])]);
            const Vector3 c = t.TransformPoint(v[static_cast<size_t>(tri[3 * k + 2])]);
            Line(a, b);
            Line(b, c);
            Line(c, a);
        }
    }

    void SetTrigger(bool trigger) { m_Trigger = trigger; }

private:
    static float MaxAbs(Vector3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
    Vector3 OnCircle(Vector3 center, float radius, int i) const {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / c_CircleSegments;
        return center + (m_Right * std::cos(a) + m_Up * std::sin(a)) * radius;
    }

    const Engine::Camera& m_Camera;
    const std::function<void(const OutlineSegment&)>& m_Emit;
    Vector3 m_Right, m_Up;
    bool m_Trigger = false;
};
}  // namespace

int ForEachColliderOutline(Engine::World& world, const Engine::Camera& camera, const std::function<void(const OutlineSegment&)>& emit) {
    Outliner outliner(camera, emit);
    int drawn = 0;
    for (Engine::Collider* c : world.FindObjectsOfType<Engine::Collider>()) {
        if (!c->IsActiveAndEnabled()) continue;
        outliner.SetTrigger(c->IsTrigger());
        if (const auto* s = c->GetEntity().As<Engine::SphereCollider>(c)) outliner.Sphere(*s);
        else if (const auto* b = c->GetEntity().As<Engine::BoxCollider>(c)) outliner.Box(*b);
        else if (const auto* k = c->GetEntity().As<Engine::CapsuleCollider>(c)) outliner.Capsule(*k);
        else if (const auto* m = c->GetEntity().As<Engine::MeshCollider>(c)) outliner.Mesh(*m);
        else continue;
        // Counts colliders handed to a shape method, even when all their lines fell behind the
        // camera.
        ++drawn;
    }
    return drawn;
}

}  // namespace Korvan::App
