/*
 * Static front for the current world's physics: settings live in that world's PhysicsSettings
 * context, and queries go to its PhysicsWorld system. Setters only write the settings. The
 * simulation reads gravity at each step and compares the matrix version at each sync, so a change
 * reaches Bullet then and not at the call. Without a current world, ray casts report no hit and a
 * sync does nothing.
 */
#include "platform/physics/Physics.h"
#include "platform/engine/World.h"


#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Korvan::Engine {
namespace {
using Settings = detail::PhysicsSettings;
// Per world: two games in one process keep apart.
Settings& S() { return Engine::World::Current().Context<Settings>(); }
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

Collider* RaycastHit::GetCollider() const { return collider.Get(); }
Rigidbody* RaycastHit::GetRigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}
// The collider's own transform, which differs from the body's when the collider sits on a child
// entity.
Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

Vector3 Physics::Gravity() { return S().gravity; }
void Physics::SetGravity(Vector3 gravity) {
    // Each step adds gravity to body velocities, so one NaN or infinity would spread into their
    // poses; the previous value stays.
    if (!gravity.IsFinite()) {
        Debug::LogError("Physics gravity must be finite.");
        return;
    }
    S().gravity = gravity;
}
bool Physics::QueriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31.");
        return;
    }
    auto& m = S().masks;
    // For layers 3 and 5 the bits are 0x8 and 0x20: ignoring clears 0x20 in row 3 and 0x8 in row
    // 5. Writing both rows keeps the matrix symmetric, so reading either row gives the same
    // answer.
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    auto& row1 = m[static_cast<size_t>(layer1)];
    auto& row2 = m[static_cast<size_t>(layer2)];
    if (ignore) {
        row1 &= ~bit2;
        row2 &= ~bit1;
    } else {
        row1 |= bit2;
        row2 |= bit1;
    }
    // The next sync sees the new number and re-adds the colliders in Bullet, which takes their
    // masks only on entry.
    ++S().matrixVersion;
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (S().masks[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}
// An invalid layer meets nothing here, yet GetIgnoreLayerCollision answers false for it.
uint32_t Physics::CollisionMask(int layer) { return ValidLayer(layer) ? S().masks[static_cast<size_t>(layer)] : 0; }
uint64_t Physics::MatrixVersion() { return S().matrixVersion; }
const detail::PhysicsSettings& Physics::SettingsOf(World& world) { return world.Context<Settings>(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    if (!World::HasCurrent()) return false;
    // On a miss `hit` keeps its old contents.
    return World::Current().System<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit,
                                                           nullptr);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (World::HasCurrent())
        World::Current().System<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr,
                                                        &hits);
    return hits;
}
void Physics::SyncTransforms() {
    if (World::HasCurrent()) World::Current().System<PhysicsWorld>().Sync();
}

}  // namespace Korvan::Engine
