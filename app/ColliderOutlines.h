#pragma once
// The outlines of a world's colliders and trigger volumes as seen by a camera, as screen-space
// segments (pixels from the bottom left): spheres and capsules as their silhouettes in the
// camera's view plane, boxes as their twelve edges, meshes as their triangles' edges.
#include <functional>

#include "platform/engine/Math.h"

namespace Korvan::Engine {
class Camera;
class World;
}  // namespace Korvan::Engine

namespace Korvan::App {

struct OutlineSegment {
    Engine::Vector2 from, to;
    bool trigger = false;
};

// Calls `emit` for each segment in front of the camera, for the colliders that are enabled on
// active entities. Returns the number of colliders drawn.
int ForEachColliderOutline(Engine::World& world, const Engine::Camera& camera, const std::function<void(const OutlineSegment&)>& emit);

}  // namespace Korvan::App
