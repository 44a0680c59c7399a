#pragma once
// The 3D physics world of an engine World (Bullet inside). Obtained with
// `World::Current().System<PhysicsWorld>()`; colliders and bodies register themselves.
//
// Each fixed step: the world is brought up to date with the transforms that changed (and with
// colliders and bodies that came, went or changed), dynamic bodies get their forces, Bullet steps,
// dynamic bodies write their poses back, and trigger pairs that started to overlap in this step are
// reported to both sides (Component::OnTriggerEnter) once, in a stable order.
//
// A fixed collider (on no body) only ever meets colliders on bodies. With a far margin set, a fixed
// collider farther than the margin from every collider on a body stays out of Bullet until one
// comes within it: a long level costs what is near its moving parts, not what it holds.
// Each Sync tells the world's Engine::Focus where poses must be exact for the next step's
// contacts, so work that waits while far (tweens with a far anchor) never moves a collider
// that takes part.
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
    void OnDestroyRequested(Object& object) override;
    void OnParentChanged(Transform& child) override;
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

    // The gap (between the shapes' bounding spheres) beyond which a fixed collider leaves Bullet,
    // checked at each Sync. It must exceed how far a collider on a body moves in one step, so
    // every contact happens as it would without it. 0 (the default) keeps every collider in.
    // Ray casts always see every collider.
    void SetFarMargin(float margin);
    // Fixed colliders out of Bullet because nothing that moves is near them (after the last Sync).
    int ParkedCount() const;

    // Hears each trigger pair that started to overlap in a step, in reporting order, before it is
    // reported (contact logs for comparing runs). Empty removes it.
    void SetContactObserver(std::function<void(const Collider&, const Collider&)> observer);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace Korvan::Engine
