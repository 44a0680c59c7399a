/*
 * Measures how far a point is from what matters now: spheres set by sources and the view volumes
 * of cameras. SetSpheres and AddView only record input; Refresh takes it in, and Gap answers from
 * the state Refresh left. Refresh also sums movement into m_Travel and raises m_Epoch for changes
 * that travel does not measure. While the epoch stands, the gap of a fixed point shrinks by no
 * more than the travel added since, so a caller can put off its next check by that much.
 */
#include "platform/engine/Focus.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Camera.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
constexpr float c_Near = -std::numeric_limits<float>::infinity();
}  // namespace

Focus& Focus::Of(World& world) { return world.Context<Focus>(); }

// `source` is only a key, compared by address. For a known source the old vector comes back
// emptied but with its capacity, so the caller can refill it without allocating. `sameSet`
// promises that sphere i is still the same thing as before, which lets Refresh measure its
// movement.
std::vector<Focus::Sphere> Focus::SetSpheres(const void* source, std::vector<Sphere> spheres, bool sameSet) {
    auto it = std::find_if(m_Sources.begin(), m_Sources.end(), [&](const Source& s) { return s.source == source; });
    if (it == m_Sources.end()) {
        // Marked changed because `seen` is still empty: Refresh must copy the spheres before it
        // may compare them by index.
        m_Sources.push_back({source, std::move(spheres), {}, true});
        return {};
    }
    // An earlier change stays marked until Refresh. Going from 3 spheres to 4 and back to 3 in
    // between still counts as a new set.
    it->changed = it->changed || !sameSet || spheres.size() != it->spheres.size();
    it->spheres.swap(spheres);
    spheres.clear();
    return spheres;
}

void Focus::ClearSpheres(const void* source) {
    auto it = std::find_if(m_Sources.begin(), m_Sources.end(), [&](const Source& s) { return s.source == source; });
    if (it == m_Sources.end()) return;
    m_Sources.erase(it);
    ++m_Epoch;
}

void Focus::AddView(const Camera& camera, float margin) {
    View v;
    v.camera = &camera;
    v.margin = margin;
    m_Views.push_back(v);
    ++m_Epoch;
}

// Adds the largest single movement to the travel, not the sum: the nearest focus can approach a
// point no faster than the fastest one moves.
void Focus::Refresh() {
    float moved = 0;
    for (Source& s : m_Sources) {
        if (s.changed) {
            s.changed = false;
            ++m_Epoch;
        } else {
            // The sizes match here, as a differing size would have set `changed`. A centre that
            // moves 3 while its radius grows by 1 counts as 4, the most its gap to a point can
            // shrink.
            for (size_t i = 0; i < s.spheres.size(); ++i)
                moved = std::max(moved, Vector3::Distance(s.spheres[i].centre, s.seen[i].centre) +
                                            std::fabs(s.spheres[i].radius - s.seen[i].radius));
        }
        s.seen = s.spheres;
    }
    const size_t before = m_Views.size();
    // Must come before the loop below, which dereferences each camera.
    std::erase_if(m_Views, [](const View& v) { return !v.camera; });
    if (m_Views.size() != before) ++m_Epoch;
    for (View& v : m_Views) {
        const Camera& c = *v.camera;
        const bool live = c.IsActiveAndEnabled();
        const Transform& t = c.GetTransform();
        const Quaternion rotation = t.Rotation();
        const float settings[6] = {c.orthographic() ? 1.0f : 0.0f, c.orthographicSize(), c.fieldOfView(),
                                   c.aspect(), c.nearClipPlane(), c.farClipPlane()};
        // A turn or a new projection moves the planes by more than the camera's travel.
        if (live != v.live || !std::equal(settings, settings + 6, v.settings) || !(rotation == v.rotation)) {
            ++m_Epoch;
        } else if (live) {
            moved = std::max(moved, Vector3::Distance(t.Position(), v.position));
        }
        // The planes are made of the rotation and the settings alone: the very same bits, and
        // they are the ones made at the last Refresh.
        const bool planesStand = live && v.live && std::memcmp(settings, v.settings, sizeof settings) == 0 &&
                                 std::memcmp(&rotation, &v.rotation, sizeof rotation) == 0;
        v.live = live;
        std::copy(settings, settings + 6, v.settings);
        v.rotation = rotation;
        v.position = t.Position();
        if (!live || planesStand) continue;
        v.axes[0] = rotation * Vector3::Right();
        v.axes[1] = rotation * Vector3::Up();
        v.axes[2] = rotation * Vector3::Forward();
        v.orthographic = c.orthographic();
        v.nearPlane = c.nearClipPlane();
        v.farPlane = c.farClipPlane();
        // For a perspective camera this is the half height at depth 1: a field of view of 90
        // degrees gives tan(45°) = 1, and an aspect of 2 then a half width of 2.
        const float halfHeight = v.orthographic ? c.orthographicSize() : std::tan(c.fieldOfView() * 0.5f * Mathf::Deg2Rad);
        const float halfWidth = halfHeight * c.aspect();
        v.halfExtent[0] = halfWidth;
        v.halfExtent[1] = halfHeight;
        // Outward normals of the side planes: a point is beyond the right plane when its x
        // exceeds halfWidth times its depth, and so on.
        auto plane = [&](Vector3 axis, float half) { return (axis - v.axes[2] * half).Normalized(); };
        v.normals[0] = plane(v.axes[0], halfWidth);
        v.normals[1] = plane(-v.axes[0], halfWidth);
        v.normals[2] = plane(v.axes[1], halfHeight);
        v.normals[3] = plane(-v.axes[1], halfHeight);
    }
    m_Travel += moved;
    m_Any = std::any_of(m_Sources.begin(), m_Sources.end(), [](const Source& s) { return !s.spheres.empty(); }) ||
            std::any_of(m_Views.begin(), m_Views.end(), [](const View& v) { return v.live; });
}

// Returns the smallest separation from any focus, less `reach`; zero or below means within reach.
// With no focus at all it returns minus infinity, so everything counts as near, and `scale` is not
// written. Otherwise `scale` receives the largest sum of magnitudes that went into a gap.
float Focus::Gap(Vector3 centre, float reach, float* scale) const {
    if (!m_Any) return c_Near;
    auto l1 = [](Vector3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); };
    float gap = std::numeric_limits<float>::infinity(), size = 0;
    for (const Source& s : m_Sources)
        for (const Sphere& sphere : s.seen) {
            // A centre 50 away from a sphere of radius 10, with a reach of 5, has a gap of 35.
            gap = std::min(gap, Vector3::Distance(centre, sphere.centre) - sphere.radius - reach);
            if (scale) size = std::max(size, l1(centre) + l1(sphere.centre) + sphere.radius + std::fabs(reach));
        }
    for (const View& v : m_Views) {
        if (!v.live) continue;
        // Beyond any one plane is out of view: the view's gap is the widest separation.
        const Vector3 d = centre - v.position;
        const float depth = Vector3::Dot(d, v.axes[2]);
        // Negative between the two planes. With near 1 and far 100, a depth of 120 gives max(-119,
        // 20) = 20. Taking the widest plane separation can understate the distance past a corner
        // but does not overstate it.
        float beyond = std::max(v.nearPlane - depth, depth - v.farPlane);
        if (v.orthographic) {
            const float x = Vector3::Dot(d, v.axes[0]), y = Vector3::Dot(d, v.axes[1]);
            beyond = std::max({beyond, std::fabs(x) - v.halfExtent[0], std::fabs(y) - v.halfExtent[1]});
        } else {
            // The side planes pass through the camera's position, so `d` needs no further offset.
            for (const Vector3& n : v.normals) beyond = std::max(beyond, Vector3::Dot(d, n));
        }
        gap = std::min(gap, beyond - reach - v.margin);
        if (scale)
            size = std::max(size, l1(centre) + l1(v.position) + std::fabs(v.nearPlane) + std::fabs(v.farPlane) +
                                      v.halfExtent[0] + v.halfExtent[1] + std::fabs(reach) + std::fabs(v.margin));
    }
    if (scale) *scale = size;
    return gap;
}

}  // namespace Korvan::Engine
