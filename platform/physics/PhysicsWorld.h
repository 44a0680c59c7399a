#pragma once
// The 3D physics world of an engine World (Bullet inside). Obtained with
// `World::Current().System<PhysicsWorld>()`; colliders and bodies register themselves.
//
// Each fixed step: the world is brought up to date with the transforms that changed (and with
// colliders and bodies that came, went or changed), dynamic bodies get their forces, Bullet steps,
// dynamic bodies write their poses back, and trigger pairs that started to overlap in this step are
// reported to both sides (Component::OnTriggerEnter) once, in a stable order.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/Physics.h"

namespace Korvan::Engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float fixedDeltaTime) override;
    // Applies pending registrations and transform changes to the Bullet world.
    void Sync();

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all);

    // Colliders and bodies currently in the world (after the last Sync).
    int ColliderCount() const;
    int BodyCount() const;

    // Registration, called by the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider, bool shapeOnly);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void RigidbodyChanged();

    // Hears each trigger pair that started to overlap in a step, in reporting order, before it is
    // reported (contact logs for comparing runs). Empty removes it.
    void SetContactObserver(std::function<void(const Collider&, const Collider&)> observer);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace Korvan::Engine
