/*
 * Takes a snapshot of how much a world holds, combining a recursive walk over the scene tree with
 * totals asked of the world, its scheduler and its systems.
 */
#include "app/WorldCounts.h"

#include "essential/DelayTimer.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"

namespace Korvan::App {

namespace {
// Inactive entities are walked too: a root with one active and one inactive leaf, itself active,
// adds 3 to sceneEntities and 2 to activeEntities.
void CountTree(const Engine::Entity& e, WorldCounts& counts) {
    ++counts.sceneEntities;
    if (e.ActiveInHierarchy()) ++counts.activeEntities;
    for (const auto& c : e.Components())
        if (c && !c->IsDestroyPending() && e.As<Essential::DelayTimer>(c.get())) ++counts.timers;
    for (const Engine::Transform* child : e.GetTransform().Children()) CountTree(child->GetEntity(), counts);
}
}  // namespace

WorldCounts CountWorld(Engine::World& world) {
    WorldCounts counts;
    counts.entities = static_cast<int>(world.EntityCount());
    for (const Engine::Entity* root : world.AllRootEntities()) CountTree(*root, counts);
    counts.routines = static_cast<int>(world.GetScheduler().RunningCount());
    // A world without this system leaves the count at its initial value.
    if (const auto* tweens = world.FindSystem<Tween::TweenSystem>()) counts.tweens = tweens->AliveCount();
    if (const auto* physics = world.FindSystem<Engine::PhysicsWorld>()) counts.colliders = physics->ColliderCount();
    return counts;
}

}  // namespace Korvan::App
