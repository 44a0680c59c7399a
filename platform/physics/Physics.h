#pragma once
// Scene-wide physics settings and queries: gravity, the layer collision matrix, ray casts.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Korvan::Engine {

class Collider;
class Rigidbody;
class Transform;
class World;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
};

namespace detail {
// A world's physics settings. Physics' static calls read the current world's; a system that
// reads them at every step keeps its own world's (a world keeps its contexts where they are).
struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<uint32_t, 32> masks;
    uint64_t matrixVersion = 0;
    PhysicsSettings() { masks.fill(0xFFFFFFFFu); }
};
}  // namespace detail

class Physics {
public:
    static constexpr int c_IgnoreRaycastLayer = 2;
    static constexpr uint32_t c_DefaultRaycastLayers = ~(1u << c_IgnoreRaycastLayer);
    static constexpr uint32_t c_AllLayers = 0xFFFFFFFFu;
    static constexpr float c_Infinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);

    // Whether ray casts hit triggers when a query says UseGlobal (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The layer collision matrix: colliders on layers a and b neither touch nor report triggers
    // while their pair is ignored. Layers outside 0..31 are refused (logged).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that colliders on `layer` meet, as a bit mask.
    static uint32_t CollisionMask(int layer);
    // Bumped on every change of the matrix.
    static uint64_t MatrixVersion();
    static const detail::PhysicsSettings& SettingsOf(World& world);

    // The nearest hit along the ray within maxDistance, against colliders on the layers in
    // `layerMask`. A zero or non-finite direction hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = c_Infinity,
                        uint32_t layerMask = c_DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = c_Infinity,
                        uint32_t layerMask = c_DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = c_Infinity,
                                              uint32_t layerMask = c_DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings the physics world up to date with the transforms now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace Korvan::Engine
