/*
 * Turns a screen point into a world segment from the camera's near clip plane to its far one,
 * casts it through the physics scene and maps the collider hit back to its entity.
 */
#include "app/ScenePick.h"

#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Korvan::App {

Engine::Entity* PickEntity(Engine::World& world, Engine::Vector2 screen) {
    // Camera::main() and Raycast() are handed no world, so this scope must open before them.
    Engine::World::Scope scope(world);
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return nullptr;
    const Engine::Vector3 from = camera->ScreenToWorldPoint({screen.x, screen.y, camera->nearClipPlane()});
    const Engine::Vector3 to = camera->ScreenToWorldPoint({screen.x, screen.y, camera->farClipPlane()});
    Engine::RaycastHit hit;
    // The length is passed as the maximum distance, so nothing beyond the far plane is picked.
    if (!Engine::Physics::Raycast(from, to - from, hit, (to - from).Magnitude(), Engine::Physics::c_AllLayers,
                                  Engine::QueryTriggerInteraction::Collide))
        return nullptr;
    Engine::Collider* collider = hit.GetCollider();
    return collider ? &collider->GetEntity() : nullptr;
}

}  // namespace Korvan::App
