#pragma once
// The object under a point of the screen: a ray from the main camera through the point, against
// every collider (triggers included) on every layer; the nearest hit's entity.
#include "platform/engine/Math.h"

namespace Korvan::Engine {
class Entity;
class World;
}  // namespace Korvan::Engine

namespace Korvan::App {

// `screen` in pixels from the bottom left (as Screen and Camera count). Null when nothing is
// there or the world has no main camera.
Engine::Entity* PickEntity(Engine::World& world, Engine::Vector2 screen);

}  // namespace Korvan::App
