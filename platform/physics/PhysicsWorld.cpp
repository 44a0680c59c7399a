#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/DueHeap.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Focus.h"
#include "platform/engine/TransformWatch.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvan::Engine {

namespace detail {

// How a collider takes part: fixed in place, carried by its transform, or the shape of a
// dynamic body.
enum class ProxyKind : uint8_t { Static, Kinematic, Body };

// The fields the per-step walk reads of a collider in Bullet come first, on one cache line (the
// proxies are separate heap objects, so a walk over them meets a fresh line in each); what it
// reads when the pose moved comes next, what it reads of a parked one after that, then the rest.
struct alignas(64) ColliderProxy {
    Transform* transform = nullptr;  // the collider's own, fixed for its life
    Entity* entity = nullptr;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Body
    uint64_t version = ~uint64_t{0};
    Vector3 position;  // the transform's position when it was last given to Bullet or looked at
    float reach = 0;   // how far the shape reaches from `position`, in any rotation
    int layer = 0;
    ProxyKind kind = ProxyKind::Static;
    bool trigger = false;
    bool needsRebuild = true;
    bool inWorld = false;
    // Out of Bullet while far from everything that moves; coming back puts it where it is then.
    bool parked = false;
    bool visiting = false;  // already picked for this Sync's walk
    // Parked on the same sphere around a moving anchor at the last Sync, and on Impl::polled in
    // place of its transform being armed.
    bool polled = false;

    // The transform's LossyScale() when last read, and the centre offset it gives. The world
    // scale is the product of the local scales up the chain, so while each level keeps its
    // parent and its local scale (bit for bit) the getter would answer the same bits: a
    // balloon on a spinning cluster needs no recomputation of it at each step.
    static constexpr int c_ScaleChain = 4;
    Vector3 lossyScale;
    Vector3 offset;
    bool centred = false;  // each component of `offset` is ±0
    int scaleLength = -1;  // the levels up to the root; -1: no reading kept
    const Transform* scaleChain[c_ScaleChain] = {};
    Vector3 scaleLocal[c_ScaleChain];
    Vector3 scale{-1, -1, -1};  // |lossyScale|, the scale the shape was built for

    uint32_t stamp = 0;  // names its latest entry in Impl::due
    double dueAt = 0;    // that entry's `at` (infinite: none)
    // Parked: its transform and the ones above it when it was judged, each with its local version
    // then. While the lowest levels keep their local values, it stays on a sphere around the
    // origin of the first level that changed, however that one turns or moves.
    static constexpr int c_Chain = 4;
    int chainLength = 0;
    const Transform* chain[c_Chain] = {};
    uint64_t chainVersion[c_Chain] = {};
    // The last sphere it was found far on (no anchor: none since it was walked): the anchor, its
    // origin and the chain's scale then. Its entry in `due` comes no later than that judgement's,
    // so while the sphere is the same the entry stands.
    const Transform* sphereAnchor = nullptr;
    Vector3 sphereCentre;
    double sphereScale = 0;

    uint32_t id = 0;
    size_t index = 0;  // position in Impl::proxies
    Collider* collider = nullptr;
    Ref<Collider> ref;
    Ref<Rigidbody> rigidbody;  // the attached body, if any
    Transform* parent = nullptr;

    std::unique_ptr<ColliderShape> shape;
    std::unique_ptr<btCompoundShape> compound;  // Body: the shape at the collider's centre offset

    // The object goes before the shapes it holds, though it is declared first.
    ~ColliderProxy() { object.reset(); }
    // The Bullet body, read from the object itself: `kind` may already name what it is becoming.
    btRigidBody* Body() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
};

}  // namespace detail

static_assert(offsetof(detail::ColliderProxy, visiting) < 64, "the walk's fields share one cache line");

using detail::ColliderProxy;
using detail::ProxyKind;

namespace {

constexpr float c_RayLimit = 1e6f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

ColliderProxy* ProxyOf(const btCollisionObject* o) { return static_cast<ColliderProxy*>(o->getUserPointer()); }

int GroupOf(int layer) { return static_cast<int>(1u << layer); }
int MaskOf(int layer) { return static_cast<int>(Physics::CollisionMask(layer)); }

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t{a} << 32) | b;
}

bool Reportable(const Ref<Collider>& c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroyPending() && !c->GetEntity().IsDestroyPending();
}

// Layer matrix first (the group/mask bits), then what Bullet cannot express in bits: two fixed
// colliders never meet, nor two colliders of one body, nor two solid colliders when neither is on
// a dynamic body (such a pair has neither a response nor a trigger to report).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const ColliderProxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ColliderProxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->kind == ProxyKind::Static && b->kind == ProxyKind::Static) return false;
        if (a->rigidbody && a->rigidbody == b->rigidbody) return false;
        return a->trigger || b->trigger || a->kind == ProxyKind::Body || b->kind == ProxyKind::Body;
    }
};

// A ray's segment as Bullet's broad phase tests it against a bound.
struct RaySegment {
    btVector3 from;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar length;
    RaySegment(const btVector3& a, const btVector3& b) : from(a) {
        const btVector3 direction = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            signs[i] = inverse[i] < 0;
        }
        length = direction.dot(b - a);
    }
    // Whether it crosses the object's bound where the object is, padded by the contact
    // threshold as Bullet pads the bounds it updates.
    bool Crosses(const btCollisionObject& object) const {
        btVector3 bounds[2];
        object.getCollisionShape()->getAabb(object.getWorldTransform(), bounds[0], bounds[1]);
        const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        bounds[0] -= pad;
        bounds[1] += pad;
        btScalar entry = 0;
        return btRayAabb2(from, inverse, signs, bounds, entry, 0, length);
    }
};

// The broad phase hands a ray every object whose tree volume it crosses, and those volumes
// are looser the more recently an object moved (Bullet widens a moving one's and shrinks it
// to the bound once it rests); Bullet's convex ray test then counts some rays that pass close
// by a box as hits. So the hits along an edge would depend on which colliders moved in the
// last steps, or came back from parking: the object's bound where it is decides.
bool RayAccepts(const btBroadphaseProxy* proxy, const RaySegment& segment, uint32_t layerMask, bool hitTriggers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ColliderProxy* p = ProxyOf(object);
    if (!p) return false;
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
    return (hitTriggers || !p->trigger) && segment.Crosses(*object);
}

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), segment(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return RayAccepts(proxy, segment, layerMask, hitTriggers); }
    RaySegment segment;
    uint32_t layerMask;
    bool hitTriggers;
};

struct EveryRay : btCollisionWorld::AllHitsRayResultCallback {
    EveryRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : AllHitsRayResultCallback(from, to), segment(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return RayAccepts(proxy, segment, layerMask, hitTriggers); }
    RaySegment segment;
    uint32_t layerMask;
    bool hitTriggers;
};

// Bullet solves an island's contacts one after another in the order its dispatcher holds their
// manifolds, the order in which the broad phase happened to pair them: the same contacts give
// another bounce when the broad phase holds other objects (parked colliders, or ones that came
// and went). Solved in the order of their colliders, a bounce depends on the contacts alone.
struct OrderedSolver : btSequentialImpulseConstraintSolver {
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override {
        const auto key = [](const btPersistentManifold* m) {
            const ColliderProxy* a = ProxyOf(m->getBody0());
            const ColliderProxy* b = ProxyOf(m->getBody1());
            return PairKey(a ? a->id : 0, b ? b->id : 0);
        };
        std::sort(manifolds, manifolds + numManifolds,
                  [&](const btPersistentManifold* x, const btPersistentManifold* y) { return key(x) < key(y); });
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    }
};

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms, and its
// allocator clears what it hands out: megabytes written for every world. Past a pool Bullet
// allocates each one from the heap, so the size changes no result. A level meets a few at once
// (a 20-level bot run peaks at 61 manifolds and 171 algorithms, as the pin crosses a cluster);
// the few beyond these pools cost a small allocation each, where clearing 256 of each (274 KB of
// fresh pages) cost the physics world's creation ~0.1 ms.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 8;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    OrderedSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    std::unordered_map<uint32_t, ColliderProxy*> byId;
    std::vector<Ref<Rigidbody>> bodies;  // live rigid bodies, in the order they were enabled
    std::unordered_map<const Rigidbody*, uint64_t> writtenVersion;
    uint32_t nextId = 1;
    bool structureDirty = true;
    uint64_t matrixVersion = ~uint64_t{0};
    std::vector<uint64_t> overlaps;  // trigger pairs overlapping after the last step, sorted
    std::vector<ColliderProxy*> bodyProxies;  // the proxies that shape dynamic bodies
    std::function<void(const Collider&, const Collider&)> contactObserver;
    float farMargin = 0;  // 0: every collider stays in Bullet
    std::vector<ColliderProxy*> movers;  // the proxies on bodies (kinematic or dynamic)
    struct Reach {
        Vector3 position;
        float reach;
    };
    std::vector<Reach> moverReach;  // this Sync's: where each mover is and how far it reaches
    Focus* focus = nullptr;  // the world's: told at each Sync where this world needs exact poses
    float publishedMargin = -1;
    std::vector<Focus::Sphere> focusSpheres;  // storage handed to and back from the focus each Sync

    // A parked collider is off the per-step walk until its judgement may change: its transform
    // went stale (the watch tells), the movers have gone or grown further than its gap since it
    // was judged (`travel` passed its entry in `due`), or the structure, the margin or a ray
    // cast changed what everything is judged against (`walkAll`). Skipping it is exact: the
    // walk would have found it far and done nothing.
    World* owner = nullptr;
    const detail::PhysicsSettings* settings = nullptr;  // the owner's
    TransformWatch* watch = nullptr;
    TransformWatch::Listener listener = 0;
    // Colliders that may have to leave (Destroy was called on them or their entity) or whose
    // parent changed, as the world told: the only ones the next Sync looks at for either.
    std::vector<uint32_t> leaving;
    std::vector<uint32_t> reparented;
    bool walkAll = true;
    // Whether an entity's layer may have changed since the last Sync (the world's layer version
    // moved): only then does the walk read its colliders' layers.
    bool layersMoved = true;
    uint64_t layerVersion = 0;
    float walkedMargin = -1;
    double travel = 0;  // summed over Syncs: the farthest any mover went (or grew) since the last
    std::vector<Reach> lastMoverReach;
    // The proxies not parked, in the order of the walk that put them there (by index) unless a
    // removal moved one since (`awakeInOrder` false).
    std::vector<ColliderProxy*> awake;
    bool awakeInOrder = false;
    DueHeap due;  // ids and stamps of parked colliders, by the travel they wait for
    std::unordered_multimap<const Transform*, ColliderProxy*> byTransform;
    std::vector<const Transform*> staleTaken;
    // Parked colliders whose anchor moves at every step while their sphere stays (a balloon on a
    // spinning cluster): their transforms would go stale at every step, each notice asking for
    // an Arm (which brings the transform's cache up to date) and a look-up by transform to find
    // them again. Their transforms are left unarmed and each Sync puts them to the same test a
    // notice would: the chain below the anchor, the anchor's origin and its scale. Any change
    // there is one the notice would have brought.
    std::vector<ColliderProxy*> polled;
    // The last anchor StaysFarAroundAnchor met in this Sync, with its chain's scale (when uniform)
    // and its origin: the colliders of one cluster come one after another and share them, and
    // nothing moves while they are judged.
    struct SeenAnchor {
        const Transform* anchor;
        bool uniform;
        double scale;
        Vector3 centre;
    } seenAnchor{};
    std::vector<ColliderProxy*> visit;
    std::vector<ColliderProxy*> merged;
    // Per-step scratch, kept for its capacity.
    std::vector<Rigidbody*> moved;
    std::vector<uint64_t> current;
    std::vector<uint64_t> started;

    Impl() {
        world.setGravity(btVector3(0, 0, 0));  // gravity is applied per body (its flag)
        world.setForceUpdateAllAabbs(false);    // fixed colliders are updated when they move
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto& p : proxies) {
            RemoveFromWorld(*p);
            if (p->ref) p->collider->m_Link.proxy = nullptr;
        }
    }

    void RemoveFromWorld(ColliderProxy& p) {
        if (!p.inWorld) return;
        if (btRigidBody* body = p.Body())
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(p.object.get());
        p.inWorld = false;
    }

    void AddToWorld(ColliderProxy& p) {
        if (p.inWorld || !p.object) return;
        const int group = GroupOf(p.layer), mask = MaskOf(p.layer);
        if (btRigidBody* body = p.Body())
            world.addRigidBody(body, group, mask);
        else
            world.addCollisionObject(p.object.get(), group, mask);
        // Bullet enters an object with its shape's bare bound and pads it by the contact
        // threshold at each update after: padded at once, an object just entered (back from
        // parking, or after a layer or matrix change) is found by rays and pairs within the
        // bound that one moved there is found by.
        world.updateSingleAabb(p.object.get());
        p.inWorld = true;
    }

    void Remove(ColliderProxy& p) {
        RemoveFromWorld(p);
        if (p.ref) p.collider->m_Link.proxy = nullptr;
        byId.erase(p.id);
        std::erase(awake, &p);
        std::erase(polled, &p);  // it may be there unpolled, until the next Sync drops it
        for (auto [it, end] = byTransform.equal_range(p.transform); it != end; ++it)
            if (it->second == &p) {
                byTransform.erase(it);
                break;
            }
        // A fixed collider takes nothing else with it: which collider is on which body, and so
        // the movers, stay as they are (a popped balloon changes neither).
        const bool fixed = p.kind == ProxyKind::Static && !p.rigidbody;
        const size_t i = p.index;
        if (i + 1 != proxies.size()) {
            proxies[i] = std::move(proxies.back());
            proxies[i]->index = i;
            awakeInOrder = false;
        }
        proxies.pop_back();  // `p` is gone from here on
        if (fixed) return;
        bodyProxies.erase(std::remove(bodyProxies.begin(), bodyProxies.end(), &p), bodyProxies.end());
        movers.erase(std::remove(movers.begin(), movers.end(), &p), movers.end());
        structureDirty = true;
    }

    static Rigidbody* BodyOf(const ColliderProxy& p) { return p.rigidbody.Get(); }

    // The dynamic body's shaping collider: the first enabled solid collider on its own entity.
    static Collider* PrimaryOf(const Rigidbody& rb) {
        for (Collider* c : rb.GetEntity().GetComponents<Collider>())
            if (c->IsActiveAndEnabled() && !c->IsTrigger() && c->m_Link.proxy) return c;
        return nullptr;
    }

    void ResolveStructure() {
        structureDirty = false;
        bodyProxies.clear();
        movers.clear();
        std::vector<std::pair<const Entity*, Rigidbody*>> owners;
        for (auto& ref : bodies)
            if (ref && !ref->IsDestroyPending()) owners.emplace_back(&ref->GetEntity(), ref.Get());
        std::vector<Collider*> primaries;
        for (auto& [entity, rb] : owners)
            if (!rb->IsKinematic())
                if (Collider* c = PrimaryOf(*rb)) primaries.push_back(c);

        for (auto& p : proxies) {
            Rigidbody* attached = nullptr;
            for (const Transform* t = p->transform; t && !attached; t = t->Parent()) {
                const Entity* e = &t->GetEntity();
                for (auto& [entity, rb] : owners)
                    if (entity == e) {
                        attached = rb;
                        break;
                    }
            }
            ProxyKind kind = ProxyKind::Static;
            if (attached) {
                const bool primary = std::find(primaries.begin(), primaries.end(), p->collider) != primaries.end();
                kind = primary ? ProxyKind::Body : ProxyKind::Kinematic;
            }
            const bool trigger = p->collider->IsTrigger();
            p->parent = p->transform->Parent();
            if (kind == ProxyKind::Body) bodyProxies.push_back(p.get());
            if (kind != ProxyKind::Static) movers.push_back(p.get());
            if (kind != p->kind || attached != BodyOf(*p) || trigger != p->trigger) {
                p->kind = kind;
                p->rigidbody = attached;
                p->trigger = trigger;
                p->needsRebuild = true;
            }
        }
    }

    // The transform's LossyScale(): the one kept while its chain stands, else read and kept (with
    // the centre offset it gives). Rebuild and MovePose take the scale and the offset from here.
    static Vector3 LossyScaleOf(ColliderProxy& p) {
        const Transform* t = p.transform;
        int level = 0;
        for (; level < p.scaleLength && t == p.scaleChain[level]; ++level, t = t->Parent()) {
            const Vector3 local = t->LocalScale();
            if (std::memcmp(&local, &p.scaleLocal[level], sizeof local) != 0) break;
        }
        if (level == p.scaleLength && !t) return p.lossyScale;
        p.lossyScale = p.transform->LossyScale();
        SetOffset(p);
        p.scaleLength = -1;
        int length = 0;
        for (const Transform* a = p.transform; a; a = a->Parent()) {
            if (length == ColliderProxy::c_ScaleChain) return p.lossyScale;  // too deep to keep: read each time
            p.scaleChain[length] = a;
            p.scaleLocal[length++] = a->LocalScale();
        }
        p.scaleLength = length;
        return p.lossyScale;
    }

    static void SetOffset(ColliderProxy& p) {
        p.offset = Vector3::Scale(p.collider->Center(), p.lossyScale);
        p.centred = p.offset.x == 0 && p.offset.y == 0 && p.offset.z == 0;
    }

    // Rebuilds the Bullet object of a proxy from its collider at the current pose and scale.
    void Rebuild(ColliderProxy& p, const Transform& t, Vector3 scale) {
        RemoveFromWorld(p);
        Collider& c = *p.collider;
        auto* mesh = dynamic_cast<MeshCollider*>(&c);
        p.object.reset();
        p.compound.reset();
        p.shape = (mesh && p.kind == ProxyKind::Body) ? mesh->BuildHull(scale) : c.BuildShape(scale);
        p.scale = scale;
        const Vector3 position = t.Position();
        const Quaternion rotation = t.Rotation();
        SetOffset(p);
        const Vector3 offset = p.offset;
        if (p.kind == ProxyKind::Body) {
            Rigidbody& rb = *p.rigidbody;
            p.compound = std::make_unique<btCompoundShape>(false, 1);
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBt(offset));
            p.compound->addChildShape(local, p.shape->shape.get());
            btVector3 inertia(0, 0, 0);
            p.compound->calculateLocalInertia(rb.Mass(), inertia);
            btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, p.compound.get(), inertia);
            info.m_startWorldTransform = btTransform(ToBt(rotation), ToBt(position));
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setLinearVelocity(ToBt(rb.Velocity()));
            body->setAngularVelocity(ToBt(rb.AngularVelocity()));
            body->setDamping(0, std::min(rb.AngularDrag(), 1.0f));
            body->setActivationState(DISABLE_DEACTIVATION);
            p.object = std::move(body);
            writtenVersion[&rb] = t.Version();
        } else {
            p.object = std::make_unique<btCollisionObject>();
            p.object->setCollisionShape(p.shape->shape.get());
            p.object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position + rotation * offset)));
            int flags = p.kind == ProxyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                    : btCollisionObject::CF_KINEMATIC_OBJECT;
            if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            p.object->setCollisionFlags(flags);
            // A moving collider stays awake, or its pairs stop being updated; a fixed one sleeps
            // and is woken by whatever touches it.
            p.object->setActivationState(p.kind == ProxyKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        }
        p.object->setUserPointer(&p);
        p.object->setUserIndex(static_cast<int>(p.id));
        p.needsRebuild = false;
        p.position = position;
        // A bound that holds in any rotation: the offset plus the shape's bounding sphere.
        btVector3 sphereCentre;
        btScalar sphereRadius = 0;
        p.shape->shape->getBoundingSphere(sphereCentre, sphereRadius);
        p.reach = offset.Magnitude() + sphereCentre.length() + sphereRadius;
        AddToWorld(p);
    }

    void MovePose(ColliderProxy& p, const Transform& t) {
        const Vector3 position = t.Position();
        const Quaternion rotation = t.Rotation();
        if (btRigidBody* body = p.Body()) {
            btTransform pose(ToBt(rotation), ToBt(position));
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
        } else {
            p.object->setWorldTransform(btTransform(ToBt(rotation), ToBt(CentreOf(position, rotation, p.offset, p.centred))));
        }
        p.position = position;
        if (p.inWorld) world.updateSingleAabb(p.object.get());
    }

    // position + rotation * offset, bit for bit. For a centred shape (`centred`: each offset
    // component ±0, a balloon's sphere) the rotated offset is ±0 in each component while the rotation is
    // finite (every product in it has a zero factor), and adding ±0 leaves a finite position
    // component that is not -0 as it is. One sum times zero tells that all seven are finite
    // (else NaN), so a moved balloon skips the rotation for a few compares.
    static Vector3 CentreOf(Vector3 position, Quaternion rotation, Vector3 offset, bool centred) {
        if (centred) {
            const float probe = (position.x + position.y + position.z + rotation.x + rotation.y + rotation.z + rotation.w) * 0.0f;
            const auto negativeZero = [](float v) { return std::bit_cast<uint32_t>(v) == 0x80000000u; };
            if (probe == 0 && !(negativeZero(position.x) | negativeZero(position.y) | negativeZero(position.z)))
                return position;
        }
        return position + rotation * offset;
    }

    // Whether a fixed collider is beyond the margin from every mover, judged by its current
    // position (recomputed only when its transform changed since it was last looked at). One in
    // Bullet leaves a quarter margin further out than one outside comes back, so a collider on
    // the edge does not go in and out at every step.
    //
    // A collider that moved while in Bullet is judged where it is now: one that keeps moving (a
    // spinning cluster's balloon) still leaves once it is far. Staying, it is moved below.
    bool FarFromMovers(ColliderProxy& p, uint64_t version) const {
        Vector3 position = p.position;
        if (version != p.version) {
            position = p.transform->Position();
            if (p.parked) {
                p.position = position;
                p.version = version;
            }
        }
        const float margin = p.parked ? farMargin : farMargin * 1.25f;
        for (const Reach& m : moverReach) {
            const float limit = margin + p.reach + m.reach;
            if ((position - m.position).SqrMagnitude() <= limit * limit) return false;
        }
        return true;
    }

    // Tells the world's focus where poses must be exact for this world's contacts: wherever a
    // fixed collider could be in Bullet at the next step. One stays in up to 1.25 margins (plus
    // both reaches) from a mover, and a mover goes at most a margin further in a step; the
    // fixed collider's own reach is for whoever asks the focus to add. Without a far margin
    // every collider takes part everywhere.
    void PublishFocus(bool restructured) {
        if (!focus) return;  // a ray cast before the first step
        std::vector<Focus::Sphere>& spheres = focusSpheres;
        if (farMargin > 0) {
            for (const Reach& m : moverReach) spheres.push_back({m.position, farMargin * 2.25f + m.reach});
        } else if (!proxies.empty()) {
            spheres.push_back({Vector3::Zero(), std::numeric_limits<float>::infinity()});
        }
        spheres = focus->SetSpheres(this, std::move(spheres), !restructured && publishedMargin == farMargin);
        publishedMargin = farMargin;
    }

    void Park(ColliderProxy& p) {
        RemoveFromWorld(p);
        p.parked = true;
    }

    // Back into Bullet at the current pose: the pose is set before the object is added, so the
    // broad phase meets it where it is, as if it had been moved there step by step.
    void Unpark(ColliderProxy& p) {
        p.parked = false;
        p.polled = false;
        p.layer = p.entity->Layer();  // it may have changed while parked, unseen by the walk
        const Transform& t = *p.transform;
        const Vector3 scale = Abs(LossyScaleOf(p));
        if (p.needsRebuild || !(scale == p.scale)) {
            Rebuild(p, t, scale);
        } else {
            MovePose(p, t);
            AddToWorld(p);
        }
        p.version = t.Version();
    }

    void UnparkAll() {
        for (auto& p : proxies)
            if (p->parked) {
                Unpark(*p);
                walkAll = true;  // `awake` lacks it
            }
    }

    void ProxiesOn(const Transform& t, std::vector<uint32_t>& out) const {
        for (auto [it, end] = byTransform.equal_range(&t); it != end; ++it) out.push_back(it->second->id);
    }

    void DestroyRequested(Object& o) {
        if (auto* e = dynamic_cast<Entity*>(&o)) {
            std::vector<const Transform*> stack{&e->GetTransform()};
            while (!stack.empty()) {
                const Transform* t = stack.back();
                stack.pop_back();
                ProxiesOn(*t, leaving);
                stack.insert(stack.end(), t->Children().begin(), t->Children().end());
            }
        } else if (auto* c = dynamic_cast<Collider*>(&o); c && c->m_Link.proxy) {
            leaving.push_back(c->m_Link.proxy->id);
        }
    }

    void Bind(World& w) {
        if (owner) return;
        owner = &w;
        settings = &Physics::SettingsOf(w);
        watch = &TransformWatch::Of(w);
        listener = watch->AddListener();
    }

    void Sync() {
        if (matrixVersion != settings->matrixVersion) {
            matrixVersion = settings->matrixVersion;
            for (auto& p : proxies) {
                if (p->parked) continue;
                RemoveFromWorld(*p);
                AddToWorld(*p);
            }
        }
        // Colliders whose object is being destroyed leave now, not at the end of the frame, from
        // the last place in the list to the first (the order of the walk over all of them).
        if (!leaving.empty()) {
            std::vector<ColliderProxy*> gone;
            for (uint32_t id : leaving)
                if (auto found = byId.find(id); found != byId.end()) {
                    ColliderProxy& p = *found->second;
                    if (!p.ref || p.collider->IsDestroyPending() || p.entity->IsDestroyPending()) gone.push_back(&p);
                }
            leaving.clear();
            std::sort(gone.begin(), gone.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->index > b->index; });
            gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
            for (ColliderProxy* p : gone) Remove(*p);
        }
        for (uint32_t id : reparented)
            if (auto found = byId.find(id); found != byId.end() && found->second->transform->Parent() != found->second->parent)
                structureDirty = true;
        reparented.clear();
        for (auto it = bodies.begin(); it != bodies.end();) {
            if (!*it || (*it)->IsDestroyPending()) {
                writtenVersion.erase(it->Get());
                it = bodies.erase(it);
                structureDirty = true;
            } else {
                ++it;
            }
        }
        const bool restructured = structureDirty;
        if (structureDirty) ResolveStructure();

        const bool parking = farMargin > 0;
        if (parking) {
            moverReach.clear();
            for (const ColliderProxy* m : movers) moverReach.push_back({m->transform->Position(), m->reach});
            if (restructured || walkedMargin != farMargin || moverReach.size() != lastMoverReach.size()) {
                walkAll = true;
            } else {
                float moved = 0;
                for (size_t i = 0; i < moverReach.size(); ++i)
                    moved = std::max(moved, Vector3::Distance(moverReach[i].position, lastMoverReach[i].position) +
                                                std::fabs(moverReach[i].reach - lastMoverReach[i].reach));
                // Rounded up, so the sum never falls short of how far a mover really went.
                travel += static_cast<double>(moved) * (1 + 1e-5) + 1e-6;
            }
            lastMoverReach = moverReach;
        }
        walkedMargin = farMargin;
        PublishFocus(restructured);

        watch->Take(listener, staleTaken);
        layersMoved = owner->LayerVersion() != layerVersion;
        layerVersion = owner->LayerVersion();
        if (!parking || walkAll) {
            walkAll = false;
            due.Clear();
            awake.clear();
            for (auto& p : proxies) Visit(*p);
            polled.clear();  // each one visited was armed or came back
            awakeInOrder = true;
            return;
        }
        // The colliders in Bullet, and the parked ones whose judgement may have changed, in the
        // order of the whole walk.
        visit.swap(awake);
        awake.clear();
        const size_t wereAwake = visit.size();
        seenAnchor.anchor = nullptr;  // a transform made since may have the address of one seen
        for (const Transform* t : staleTaken)
            for (auto [it, end] = byTransform.equal_range(t); it != end; ++it)
                if (it->second->parked && !it->second->visiting && !StaysFarAroundAnchor(*it->second)) {
                    it->second->visiting = true;
                    visit.push_back(it->second);
                }
        // The test a notice would have brought, for those whose transform is not armed: kept
        // while they stay on their sphere, else armed again (a new sphere) or walked.
        size_t stillPolled = 0;
        for (ColliderProxy* p : polled) {
            if (!p->polled || p->visiting) continue;  // armed since, or walked: the visit clears it
            if (!StaysFarAroundAnchor(*p)) {
                p->visiting = true;
                visit.push_back(p);
            } else if (p->polled) {
                polled[stillPolled++] = p;
            }
        }
        polled.resize(stillPolled);
        for (DueHeap::Entry d; due.PopDue(travel, d);) {
            const auto found = byId.find(d.id);
            if (found == byId.end()) continue;
            ColliderProxy& p = *found->second;
            if (p.stamp != d.version || !p.parked || p.visiting) continue;
            p.visiting = true;
            visit.push_back(&p);
        }
        // Each is on the list once (the awake are not parked), so the order by index is one: the
        // awake, still in order, only take the few that joined them.
        const auto byIndex = [](const ColliderProxy* a, const ColliderProxy* b) { return a->index < b->index; };
        if (!awakeInOrder) {
            std::sort(visit.begin(), visit.end(), byIndex);
        } else if (visit.size() != wereAwake) {
            std::sort(visit.begin() + static_cast<std::ptrdiff_t>(wereAwake), visit.end(), byIndex);
            merged.clear();
            std::merge(visit.begin(), visit.begin() + static_cast<std::ptrdiff_t>(wereAwake),
                       visit.begin() + static_cast<std::ptrdiff_t>(wereAwake), visit.end(), std::back_inserter(merged), byIndex);
            visit.swap(merged);
        }
        for (ColliderProxy* p : visit) {
            p->visiting = false;
            Visit(*p);
        }
        visit.clear();
        awakeInOrder = true;
    }

    // One collider's part of the walk: its layer, whether it parks or comes back, and its pose.
    // Afterwards it is on `awake`, or parked with its watch and its entry in `due`.
    void Visit(ColliderProxy& p) {
        VisitPose(p);
        if (p.parked)
            Schedule(p);
        else
            awake.push_back(&p);
    }

    void VisitPose(ColliderProxy& p) {
        if (layersMoved && p.entity->Layer() != p.layer) {
            p.layer = p.entity->Layer();
            if (!p.parked) {
                RemoveFromWorld(p);
                AddToWorld(p);
            }
        }
        const uint64_t version = p.transform->Version();
        if (farMargin > 0 && p.object && p.kind == ProxyKind::Static) {
            const bool far = FarFromMovers(p, version);
            if (far) {
                if (!p.parked) Park(p);
                return;
            }
            if (p.parked) {
                Unpark(p);
                return;
            }
        } else if (p.parked) {
            Unpark(p);
            return;
        }
        if (!p.needsRebuild && version == p.version) return;
        const Transform& t = *p.transform;
        const Vector3 scale = Abs(LossyScaleOf(p));
        if (p.needsRebuild || !(scale == p.scale)) {
            Rebuild(p, t, scale);
        } else if (p.kind != ProxyKind::Body || writtenVersion[p.rigidbody.Get()] != version) {
            MovePose(p, t);
        }
        p.version = version;
    }

    // A parked collider waits until a mover may have come within its margin: the movers' travel
    // past its gap now, less a slack far above the rounding of the exact test it then repeats.
    void Schedule(ColliderProxy& p) {
        watch->Arm(*p.transform, listener);
        p.polled = false;
        p.chainLength = 0;
        for (const Transform* t = p.transform; t && p.chainLength < ColliderProxy::c_Chain; t = t->Parent()) {
            p.chain[p.chainLength] = t;
            p.chainVersion[p.chainLength++] = t->LocalVersion();
        }
        p.sphereAnchor = nullptr;
        const Vector3 position = p.transform->Position();
        float gap = std::numeric_limits<float>::infinity(), scale = 0;
        for (const Reach& m : moverReach) {
            const float distance = Vector3::Distance(position, m.position), limit = farMargin + p.reach + m.reach;
            if (distance - limit < gap) {
                gap = distance - limit;
                scale = distance + limit;
            }
        }
        ++p.stamp;
        p.dueAt = std::numeric_limits<double>::infinity();
        if (!std::isfinite(gap)) return;  // no mover: only a change of structure brings one
        PushDue(p, travel + gap - (1e-3 + 1e-5 * scale));
    }

    // A parked collider whose pose went stale only through a transform above it (a spinning
    // cluster's balloon), judged without its pose. The levels below the lowest one that changed
    // (the anchor) kept their local values, so it lies at a fixed offset in the anchor's space:
    // within that offset's length, times the chain's scale, of the anchor's origin. When that
    // sphere is beyond the margin from every mover by more than the slack that covers the
    // rounding of the exact test, the walk would find it far and do nothing; it waits again as
    // if it had been walked. False when unsure: the collider is walked.
    bool StaysFarAroundAnchor(ColliderProxy& p) {
        if (moverReach.empty()) return false;
        const Transform* anchor = p.transform;
        int level = 0;
        for (; level < p.chainLength && anchor == p.chain[level] && anchor->LocalVersion() == p.chainVersion[level]; ++level)
            anchor = anchor->Parent();
        if (level == 0 || !anchor) return false;
        if (anchor != seenAnchor.anchor) {
            seenAnchor = {anchor, true, 1, {}};
            for (const Transform* a = anchor; a; a = a->Parent()) {
                const Vector3 s = a->LocalScale();
                if (!(s.x == s.y && s.y == s.z)) {  // non-uniform (or NaN): distances bend
                    seenAnchor.uniform = false;
                    break;
                }
                seenAnchor.scale *= std::fabs(static_cast<double>(s.x));
            }
            if (seenAnchor.uniform) seenAnchor.centre = anchor->Position();
        }
        if (!seenAnchor.uniform) return false;
        const double scale = seenAnchor.scale;
        const Vector3 centre = seenAnchor.centre;
        // An anchor is in the chain once, so the same anchor means the same levels below it.
        if (anchor == p.sphereAnchor && centre == p.sphereCentre && scale == p.sphereScale) {
            if (!p.polled) {
                p.polled = true;
                polled.push_back(&p);
            }
            return true;
        }
        // The offset in the anchor's space, as the anchor's TransformPoint would be handed it.
        Vector3 offset = p.transform->LocalPosition();
        for (int k = 1; k < level; ++k) offset = p.chain[k]->ToParent(offset);
        const double radius = scale * offset.Magnitude();
        const double size = radius + std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z);
        double gap = std::numeric_limits<double>::infinity();
        for (const Reach& m : moverReach) {
            const Vector3 d = centre - m.position;
            const double distance = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                                               static_cast<double>(d.z) * d.z);
            const double limit = static_cast<double>(farMargin) + p.reach + m.reach;
            gap = std::min(gap, distance - limit - radius - (1e-3 + 1e-5 * (size + distance + limit)));
        }
        if (!(gap > 0) || !std::isfinite(gap)) return false;  // near, or a pose not finite
        watch->Arm(*p.transform, listener);
        p.polled = false;
        // Its entry may stand if it comes no later; else one from this judgement replaces it.
        const double at = travel + gap;
        if (!(p.dueAt <= at)) {
            ++p.stamp;
            PushDue(p, at);
        }
        p.sphereAnchor = anchor;
        p.sphereCentre = centre;
        p.sphereScale = scale;
        return true;
    }

    void PushDue(ColliderProxy& p, double at) {
        p.dueAt = at;
        due.Push({at, p.id, p.stamp}, proxies.size(), [this](const DueHeap::Entry& d) {
            const auto found = byId.find(d.id);
            return found != byId.end() && found->second->stamp == d.version;
        });
    }

    void Step(float dt) {
        Sync();
        const Vector3 gravity = settings->gravity;
        for (auto& ref : bodies) {
            Rigidbody& rb = *ref;
            if (rb.IsKinematic()) {
                rb.m_PendingAcceleration = rb.m_PendingVelocityChange = Vector3::Zero();
                continue;
            }
            Vector3 acceleration = rb.m_PendingAcceleration + (rb.UseGravity() ? gravity : Vector3::Zero());
            Vector3 v = rb.m_Velocity + acceleration * dt + rb.m_PendingVelocityChange;
            v = v / (1.0f + rb.Drag() * dt);
            rb.m_Velocity = v;
            rb.m_PendingAcceleration = rb.m_PendingVelocityChange = Vector3::Zero();
        }
        for (ColliderProxy* pp : bodyProxies)
            if (btRigidBody* body = pp->Body()) {
                const Rigidbody& rb = *pp->rigidbody;
                body->setLinearVelocity(ToBt(rb.m_Velocity));
                body->setAngularVelocity(ToBt(rb.m_AngularVelocity));
            }

        StepBullet(dt);

        moved.clear();
        for (ColliderProxy* pp : bodyProxies)
            if (btRigidBody* body = pp->Body()) {
                Rigidbody& rb = *pp->rigidbody;
                Transform& t = rb.GetTransform();
                const btTransform& pose = body->getWorldTransform();
                t.SetPosition(FromBt(pose.getOrigin()));
                t.SetRotation(FromBt(pose.getRotation()));
                rb.m_Velocity = FromBt(body->getLinearVelocity());
                rb.m_AngularVelocity = FromBt(body->getAngularVelocity());
                writtenVersion[&rb] = t.Version();
                moved.push_back(&rb);
            }
        // A dynamic body without a solid collider of its own still falls and flies.
        for (auto& ref : bodies) {
            Rigidbody& rb = *ref;
            if (rb.IsKinematic() || std::find(moved.begin(), moved.end(), &rb) != moved.end()) continue;
            Transform& t = rb.GetTransform();
            t.SetPosition(t.Position() + rb.m_Velocity * dt);
            writtenVersion[&rb] = t.Version();
        }
        ReportTriggers();
    }

    // Without a moving rigid body or a constraint, Bullet's dynamics (islands, the solver,
    // integration) have nothing to do, yet walk every object in the world: the step is then the
    // collision detection that Bullet's own step would run, set up as that step sets it up.
    void StepBullet(float dt) {
        if (world.getNonStaticRigidBodies().size() > 0 || world.getNumConstraints() > 0) {
            world.stepSimulation(dt, 0);
            return;
        }
        if (btFuzzyZero(dt)) return;  // the step Bullet would take is none
        btDispatcherInfo& info = world.getDispatchInfo();
        info.m_timeStep = dt;
        info.m_stepCount = 0;
        world.performDiscreteCollisionDetection();
    }

    void ReportTriggers() {
        current.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const ColliderProxy* a = ProxyOf(m->getBody0());
            const ColliderProxy* b = ProxyOf(m->getBody1());
            if (!a || !b || (!a->trigger && !b->trigger)) continue;
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() <= 0) {
                    current.push_back(PairKey(a->id, b->id));
                    break;
                }
        }
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
        started.clear();
        std::set_difference(current.begin(), current.end(), overlaps.begin(), overlaps.end(), std::back_inserter(started));
        overlaps.swap(current);
        if (started.empty()) return;

        // Handlers may disable, deactivate or destroy anything: hold the pairs by Ref.
        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> pairs;
        for (uint64_t key : started) {
            auto a = byId.find(static_cast<uint32_t>(key >> 32));
            auto b = byId.find(static_cast<uint32_t>(key & 0xFFFFFFFFu));
            if (a != byId.end() && b != byId.end()) pairs.emplace_back(a->second->ref, b->second->ref);
        }
        if (contactObserver)
            for (auto& [a, b] : pairs)
                if (a && b) contactObserver(*a, *b);
        for (auto& [a, b] : pairs) {
            if (!Deliver(a, b)) continue;
            Deliver(b, a);
        }
    }

    // Tells the entity of `self` (and of its body, when that is another entity) that `other`
    // entered. False when either side stopped being reportable meanwhile.
    static bool Deliver(const Ref<Collider>& self, const Ref<Collider>& other) {
        if (!Reportable(self) || !Reportable(other)) return false;
        std::vector<Ref<Entity>> targets{Ref<Entity>(&self->GetEntity())};
        if (Rigidbody* rb = self->AttachedRigidbody(); rb && &rb->GetEntity() != &self->GetEntity())
            targets.emplace_back(&rb->GetEntity());
        for (auto& entity : targets) {
            if (!entity) continue;
            std::vector<Ref<Component>> receivers;
            for (auto& c : entity->Components())
                if (c) receivers.emplace_back(c.get());
            for (auto& receiver : receivers) {
                if (!Reportable(self) || !Reportable(other)) return false;
                if (!receiver || receiver->IsDestroyPending()) continue;
                try {
                    receiver->OnTriggerEnter(other.Get());
                } catch (...) {
                    Debug::LogException(std::current_exception());
                }
            }
        }
        return Reportable(self) && Reportable(other);
    }

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
        if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance) || maxDistance <= 0) return false;
        const Vector3 dir = direction.Normalized();
        if (dir == Vector3::Zero()) return false;
        Sync();
        // A ray may reach anything: far colliders come back for it (and leave at the next step).
        UnparkAll();
        const float length = std::min(maxDistance, c_RayLimit);
        const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
        const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                                 (triggers == QueryTriggerInteraction::UseGlobal && Physics::QueriesHitTriggers());
        auto make = [&](const btCollisionObject* object, btScalar fraction, const btVector3& point,
                        const btVector3& normal) {
            RaycastHit hit;
            hit.point = FromBt(point);
            hit.normal = FromBt(normal).Normalized();
            hit.distance = fraction * length;
            hit.collider = ProxyOf(object)->ref;
            return hit;
        };
        if (nearest) {
            NearestRay ray(from, to, layerMask, hitTriggers);
            world.rayTest(from, to, ray);
            if (!ray.hasHit()) return false;
            *nearest = make(ray.m_collisionObject, ray.m_closestHitFraction, ray.m_hitPointWorld, ray.m_hitNormalWorld);
            return true;
        }
        EveryRay ray(from, to, layerMask, hitTriggers);
        world.rayTest(from, to, ray);
        for (int i = 0; i < ray.m_collisionObjects.size(); ++i)
            all->push_back(make(ray.m_collisionObjects[i], ray.m_hitFractions[i], ray.m_hitPointWorld[i],
                                ray.m_hitNormalWorld[i]));
        std::sort(all->begin(), all->end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        return !all->empty();
    }
};

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    m->Bind(GetWorld());
    m->focus = &Focus::Of(GetWorld());
    m->Step(fixedDeltaTime);
}
void PhysicsWorld::Sync() {
    m->Bind(GetWorld());
    m->focus = &Focus::Of(GetWorld());
    m->Sync();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    m->Bind(GetWorld());
    return m->Raycast(origin, direction, maxDistance, layerMask, triggers, nearest, all);
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(std::count_if(m->proxies.begin(), m->proxies.end(), [](auto& p) { return p->inWorld || p->parked; }));
}
int PhysicsWorld::ParkedCount() const {
    return static_cast<int>(std::count_if(m->proxies.begin(), m->proxies.end(), [](auto& p) { return p->parked; }));
}

void PhysicsWorld::SetFarMargin(float margin) {
    if (std::isnan(margin) || margin < 0)
        throw std::invalid_argument("PhysicsWorld::SetFarMargin: the margin must be 0 or more, got " + std::to_string(margin));
    m->farMargin = margin;  // at 0 the next Sync brings every parked collider back
}
void PhysicsWorld::OnDestroyRequested(Object& object) {
    if (!m->proxies.empty()) m->DestroyRequested(object);
}
void PhysicsWorld::OnParentChanged(Transform& child) { m->ProxiesOn(child, m->reparented); }

int PhysicsWorld::BodyCount() const { return static_cast<int>(m->bodies.size()); }

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_Link.proxy) return;
    auto p = std::make_unique<ColliderProxy>();
    p->id = m->nextId++;
    p->index = m->proxies.size();
    p->collider = &collider;
    p->transform = &collider.GetTransform();
    p->entity = &collider.GetEntity();
    p->ref = &collider;
    p->trigger = collider.IsTrigger();
    p->layer = collider.GetEntity().Layer();
    collider.m_Link.proxy = p.get();
    m->byId[p->id] = p.get();
    m->byTransform.emplace(p->transform, p.get());
    // Made on an object that is already going: the next Sync takes it out again.
    if (collider.IsDestroyPending() || collider.GetEntity().IsDestroyPending()) m->leaving.push_back(p->id);
    m->proxies.push_back(std::move(p));
    m->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (ColliderProxy* p = collider.m_Link.proxy) m->Remove(*p);
}

void PhysicsWorld::ColliderChanged(Collider& collider, bool shapeOnly) {
    if (ColliderProxy* p = collider.m_Link.proxy) p->needsRebuild = true;
    if (!shapeOnly) m->structureDirty = true;
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
    for (auto& r : m->bodies)
        if (r.Get() == &body) return;
    m->bodies.emplace_back(&body);
    m->structureDirty = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body) {
    auto& v = m->bodies;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<Rigidbody>& r) { return !r || r.Get() == &body; }), v.end());
    m->writtenVersion.erase(&body);
    m->structureDirty = true;
}

void PhysicsWorld::RigidbodyChanged() { m->structureDirty = true; }

void PhysicsWorld::SetContactObserver(std::function<void(const Collider&, const Collider&)> observer) {
    m->contactObserver = std::move(observer);
}

}  // namespace Korvan::Engine
