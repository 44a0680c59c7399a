#pragma once
// Core transform extensions: single coordinates and scale components, and reset.
// Other transform extensions live beside these in the same namespace.
#include <functional>

#include "essential/screen/TransformEx.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"

namespace Korvan::SDK::TransformEx {

// One coordinate of the world position; nothing when `trans` is missing.
void SetPosX(Engine::Transform* trans, float x);
void SetPosY(Engine::Transform* trans, float y);
void SetPosZ(Engine::Transform* trans, float z);

// One coordinate of the local position (`trans` asserted present; a missing one then fails with
// a NullReferenceException).
void SetLocalPosX(Engine::Transform* trans, float x);
void SetLocalPosY(Engine::Transform* trans, float y);
void SetLocalPosZ(Engine::Transform* trans, float z);

// Local scale (scale, scale, scale); asserted: `trans` present, `scale` >= 0.
void SetScale(Engine::Transform* trans, float scale);
// One component of the local scale. A negative value is refused: an ArgumentException
// ("{value} is not a valid Scale.", parameter x / y / z) is reported to analytics here and the
// scale is left as it was; the caller goes on.
void SetScaleX(Engine::Transform* trans, float x);
void SetScaleY(Engine::Transform* trans, float y);
void SetScaleZ(Engine::Transform* trans, float z);

// Local rotation identity, local scale one, local position zero, in that order.
void Reset(Engine::Transform* trans);

// Local scale x `multiple` (asserted: `trans` present, `multiple` >= 0).
void SetScaleMultiple(Engine::Transform* trans, float multiple);

// Makes an object that is `normalizedSize` long at scale 1 span [min, max] along the world x (y,
// z) axis: local scale on that axis (max - min) / normalizedSize, world position on it the middle.
// Asserted: normalizedSize > 0, min <= max; a failure is reported to analytics.
void StretchX(Engine::Transform* trans, float normalizedSize, float min, float max);
void StretchY(Engine::Transform* trans, float normalizedSize, float min, float max);
void StretchZ(Engine::Transform* trans, float normalizedSize, float min, float max);

// Destroys every direct child's object at the end of the frame; nothing when `trans` is missing.
void DestroyAllChildren(Engine::Transform* trans);

// Moves by `direction` x the frame time, in the transform's own axes; nothing when missing.
void Move(Engine::Transform* transform, Engine::Vector3 direction);
void MoveX(Engine::Transform* transform, float speed);
void MoveY(Engine::Transform* transform, float speed);
void MoveZ(Engine::Transform* transform, float speed);

// World rotation identity; call it every frame after the ordinary updates.
void KeepNotRotateEachFrame(Engine::Transform* transform);

// Turns a step toward the target: from the current rotation to the look rotation at the target
// (world up) by frame time x speed, spherically with `useSlerp`, else linearly and normalised.
// Asserted: both transforms present, speed > 0.
void SmoothLookAtEachFrame(Engine::Transform* trans, Engine::Transform* targetTrans, float speed, bool useSlerp);

using FireCallback = std::function<void(Engine::Entity* clone, const Engine::RaycastHit& hit)>;
// Rate-limited: when more than the shared interval has passed since any caller last fired, casts
// a ray from `centerTrans` toward `sightTrans` up to `maxDistance` against `layerMask`; on a hit
// clones `templateObject` at the centre with no rotation and calls `fireCallback(clone, hit)`.
// `fireInterval` becomes the interval shared by every caller of this world. Asserted: both
// transforms, the template and the callback present; maxDistance > 0; fireInterval > 0.
void FireWhenRayHitEachFrame(Engine::Transform* centerTrans, Engine::Transform* sightTrans, float maxDistance,
                             uint32_t layerMask, const Engine::Entity* templateObject, const FireCallback& fireCallback,
                             float fireInterval);

// The shared fire clock of the current world: the game time of the last fire (0 at start) and
// the interval (0.3 s at start).
struct FireClock {
    float s_LastFireTime = 0.0f;
    float s_FireInterval = 0.3f;
};
FireClock& SharedFireClock();

// Moves an object placed against a screen edge to the same edge of the safe area.
inline void AnchorSafeArea(Engine::Transform* transform, Essential::SafeAreaAnchorPresets preset, float offset) {
    Essential::TransformEx::AnchorSafeArea(transform, preset, offset);
}

}  // namespace Korvan::SDK::TransformEx
