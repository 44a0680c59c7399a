#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/Entity.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
// Half the view's height at distance `depth` (perspective) or always (orthographic).
float HalfHeight(const Camera& c, float depth) {
    return c.orthographic() ? c.orthographicSize() : std::tan(c.fieldOfView() * 0.5f * Mathf::Deg2Rad) * depth;
}
}  // namespace

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    World& world = World::Current();
    auto qualifies = [](const Camera& c) { return c.Enabled() && c.GetEntity().Tag() == c_MainCameraTag; };
    // What a search of the scene finds: live and active in the hierarchy (templates never are).
    auto found = [](const Camera& c) { return !c.IsDestroyPending() && c.GetEntity().ActiveInHierarchy(); };
    // The usual case, one candidate, needs no search (a level holds thousands of entities); with
    // several, the first in the scene's order is the one.
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* c : world.AttachedCameras())
        if (found(*c) && qualifies(*c)) {
            only = c;
            ++candidates;
        }
    if (candidates <= 1) return only;
    for (Camera* c : world.ObjectsOfType<Camera>())
        if (qualifies(*c)) return c;
    return nullptr;
}

float Camera::aspect() const {
    if (m_Aspect > 0.0f) return m_Aspect;
    const Screen::Metrics screen = Screen::metrics();
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float halfH = HalfHeight(*this, viewport.z);
    const Vector3 local{(viewport.x - 0.5f) * 2.0f * halfH * aspect(), (viewport.y - 0.5f) * 2.0f * halfH, viewport.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    const Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    float halfH = HalfHeight(*this, local.z);
    if (std::fabs(halfH) < 1e-12f) halfH = 1e-12f;  // a point in the camera's own plane
    return {local.x / (2.0f * halfH * aspect()) + 0.5f, local.y / (2.0f * halfH) + 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return ViewportToWorldPoint({w > 0 ? screen.x / w : 0.0f, h > 0 ? screen.y / h : 0.0f, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

}  // namespace Korvan::Engine
