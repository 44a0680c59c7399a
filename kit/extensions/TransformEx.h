#pragma once
// Core transform extensions: single coordinates and scale components, and reset.
// Other transform extensions live beside these in the same namespace.
#include "essential/screen/TransformEx.h"
#include "platform/engine/Transform.h"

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

// Moves an object placed against a screen edge to the same edge of the safe area.
inline void AnchorSafeArea(Engine::Transform* transform, Essential::SafeAreaAnchorPresets preset, float offset) {
    Essential::TransformEx::AnchorSafeArea(transform, preset, offset);
}

}  // namespace Korvan::SDK::TransformEx
