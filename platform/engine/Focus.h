#pragma once
// Where a world's results must be exact every frame: spheres around the places that act (the
// physics world's moving colliders) and the views of cameras. Work whose effect only shows or
// acts near them, such as the spin of a cluster out of sight and out of reach, may wait while
// it is far, provided it catches up exactly before it comes near.
//
// A world without any focus has nothing far. `Gap` answers for the last Refresh; `Travel` and
// `Epoch` let a caller keep a "far" answer without asking again: a sphere `gap` beyond every
// focus stays far while its own pose is unchanged, the epoch is the same and Travel() has grown
// by less than `gap` (no focus can have come nearer than that).
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Korvan::Engine {

class Camera;
class World;

class Focus {
public:
    struct Sphere {
        Vector3 centre;
        float radius = 0;  // +infinity: the whole world
    };

    static Focus& Of(World& world);

    // The spheres a source (e.g. the physics world) needs exact, replacing its earlier ones.
    // `sameSet`: the same items in the same order as the last call (they only moved), so a
    // waiting answer may stand; otherwise every answer is asked again. Answers the earlier
    // spheres' storage, emptied, for a caller that refills it every step.
    std::vector<Sphere> SetSpheres(const void* source, std::vector<Sphere> spheres, bool sameSet);
    void ClearSpheres(const void* source);
    // What `camera` sees, widened by `margin`, is near while the camera is active and enabled.
    void AddView(const Camera& camera, float margin);

    // Takes the cameras' current poses and settings, and adds to Travel how far any focus moved
    // since the last Refresh.
    void Refresh();
    // How far the sphere at `centre` with `reach` lies beyond every focus; zero or less is near,
    // and so is everything when there is no focus. `scale`, when given, receives a size that
    // bounds the rounding: this answer, and one for the same sphere after the focus travelled
    // less than its size, are each within a millionth of it of the exact value.
    float Gap(Vector3 centre, float reach, float* scale = nullptr) const;
    double Travel() const { return m_Travel; }
    uint64_t Epoch() const { return m_Epoch; }

private:
    friend struct ContextAccess;
    Focus() = default;

    struct Source {
        const void* source;
        std::vector<Sphere> spheres;
        std::vector<Sphere> seen;  // at the last Refresh
        bool changed = false;      // the set changed since then
    };
    struct View {
        Ref<Camera> camera;
        float margin = 0;
        bool live = false;
        Vector3 position;
        Quaternion rotation;
        float settings[6] = {};  // projection settings at the last Refresh
        Vector3 normals[4];      // outward side planes, through `position` (perspective)
        Vector3 axes[3];         // right, up, forward
        float halfExtent[2] = {};  // orthographic: half width and height
        bool orthographic = false;
        float nearPlane = 0, farPlane = 0;
    };

    std::vector<Source> m_Sources;
    std::vector<View> m_Views;
    double m_Travel = 0;
    uint64_t m_Epoch = 0;
    bool m_Any = false;  // some focus is live
};

}  // namespace Korvan::Engine
