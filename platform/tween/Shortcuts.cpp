/*
 * Builds tweens that drive a transform or a material. The public functions mostly choose a plug
 * and pass it to a shared helper, which claims a slot in the TweenSystem and records the object in
 * the slot's binding. The end value then goes into the core's `to` array, and the caller gets a
 * handle. Nothing is animated here, and no start value is stored: the plug tells the system what
 * to read and write. Arguments are checked before a slot is created, so a throw from a check
 * leaves no half-filled tween behind.
 */
#include "platform/tween/Shortcuts.h"

#include "platform/engine/Exception.h"
#include "platform/engine/Material.h"
#include "platform/engine/Random.h"
#include "platform/tween/TweenSystem.h"

namespace Korvan::Tween {
namespace {
using Engine::Color;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

// Returns the slot, not a handle, so callers can finish filling it. The Ref tracks the transform,
// while `target` is the bare address that KillTweensOf compares. `targetBound` marks that address
// as belonging to the object the tween drives; SetTarget clears it.
uint32_t TransformTween(Plug plug, Transform& transform, float duration) {
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = s.Create(plug, duration);
    auto& b = s.BindingAt(i);
    b.transform = Engine::Ref<Transform>(&transform);
    b.target = &transform;
    b.targetBound = true;
    return i;
}

Tween Vector3Tween(Plug plug, Transform& transform, Vector3 end, float duration) {
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = TransformTween(plug, transform, duration);
    auto& c = s.CoreAt(i);
    c.to[0] = end.x;
    c.to[1] = end.y;
    c.to[2] = end.z;
    return s.HandleOf(i);
}

// The end value sits in to[0] whatever the axis, and `index` tells which one is meant (0 = x, 1 =
// y, 2 = z). MoveY to 3 stores to[0] = 3 and index = 1.
Tween AxisTween(Plug plug, Transform& transform, int axis, float end, float duration) {
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = TransformTween(plug, transform, duration);
    s.CoreAt(i).to[0] = end;
    s.BindingAt(i).index = axis;
    return s.HandleOf(i);
}

uint32_t MaterialTween(Plug plug, const std::shared_ptr<Engine::Material>& material, float duration) {
    // Must stay ahead of Create, which would otherwise leave a live slot with no material to
    // drive.
    if (!material) throw NullReferenceException("A material tween needs a material: none was given");
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = s.Create(plug, duration);
    auto& b = s.BindingAt(i);
    b.material = material;
    b.target = material.get();
    b.targetBound = true;
    return i;
}

Tween ShakeTween(Plug plug, Transform& transform, float duration, Vector3 strength, const ShakeParams& params) {
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = TransformTween(plug, transform, duration);
    auto& c = s.CoreAt(i);
    c.to[0] = strength.x;
    c.to[1] = strength.y;
    c.to[2] = strength.z;
    // Linear easing spaces the shake's points evenly in time; another ease would crowd them at one
    // end.
    TweenSystem::SetEase(c, Ease::Linear);
    if (params.snapping) c.flags |= TweenSystem::FSnapping;
    auto& shake = s.BindingAt(i).shake;
    // Drawn once per tween and kept in the binding, so two shakes with the same settings take
    // different paths while one shake can be sampled again at any progress. The segment count is
    // fixed here too, from the duration given now.
    shake.seed = Engine::Random::NextUInt();
    shake.count = ShakePath::SegmentsFor(params.vibrato, duration);
    shake.randomness = params.randomness;
    shake.fadeOut = params.fadeOut;
    return s.HandleOf(i);
}
}  // namespace

Tween Move(Transform& t, Vector3 end, float duration) { return Vector3Tween(Plug::Position, t, end, duration); }
Tween MoveX(Transform& t, float end, float duration) { return AxisTween(Plug::PositionAxis, t, 0, end, duration); }
Tween MoveY(Transform& t, float end, float duration) { return AxisTween(Plug::PositionAxis, t, 1, end, duration); }
Tween MoveZ(Transform& t, float end, float duration) { return AxisTween(Plug::PositionAxis, t, 2, end, duration); }
Tween LocalMove(Transform& t, Vector3 end, float duration) { return Vector3Tween(Plug::LocalPosition, t, end, duration); }
Tween LocalMoveX(Transform& t, float end, float duration) { return AxisTween(Plug::LocalPositionAxis, t, 0, end, duration); }
Tween LocalMoveY(Transform& t, float end, float duration) { return AxisTween(Plug::LocalPositionAxis, t, 1, end, duration); }
Tween LocalMoveZ(Transform& t, float end, float duration) { return AxisTween(Plug::LocalPositionAxis, t, 2, end, duration); }

Tween LocalRotate(Transform& t, Quaternion end, float duration) {
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = TransformTween(Plug::LocalRotation, t, duration);
    // The end is stored at unit length, so a quaternion of another length still names the same
    // rotation.
    const Quaternion q = end.Normalized();
    auto& c = s.CoreAt(i);
    c.to[0] = q.x;
    c.to[1] = q.y;
    c.to[2] = q.z;
    c.to[3] = q.w;
    return s.HandleOf(i);
}
// Going through a quaternion loses whole turns: 360 degrees about an axis ends where it began, so
// nothing visibly moves. Use LocalRotateBy for spins.
Tween LocalRotate(Transform& t, Vector3 endEulerAngles, float duration) {
    return LocalRotate(t, Quaternion::Euler(endEulerAngles), duration);
}
// The angles are stored raw, in degrees, and never turned into a quaternion here, which is what
// keeps 360 distinct from 0.
Tween LocalRotateBy(Transform& t, Vector3 addedEulerAngles, float duration) {
    return Vector3Tween(Plug::LocalRotationAdd, t, addedEulerAngles, duration);
}

Tween Scale(Transform& t, Vector3 end, float duration) { return Vector3Tween(Plug::LocalScale, t, end, duration); }
Tween Scale(Transform& t, float uniformEnd, float duration) {
    return Vector3Tween(Plug::LocalScale, t, {uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween MaterialFloat(const std::shared_ptr<Engine::Material>& material, std::string property, float end, float duration) {
    uint32_t i = MaterialTween(Plug::MaterialFloat, material, duration);
    TweenSystem& s = TweenSystem::Get();
    s.CoreAt(i).to[0] = end;
    s.BindingAt(i).property = std::move(property);
    return s.HandleOf(i);
}
Tween MaterialColor(const std::shared_ptr<Engine::Material>& material, Color end, float duration) {
    uint32_t i = MaterialTween(Plug::MaterialColor, material, duration);
    TweenSystem& s = TweenSystem::Get();
    auto& c = s.CoreAt(i);
    c.to[0] = end.r;
    c.to[1] = end.g;
    c.to[2] = end.b;
    c.to[3] = end.a;
    return s.HandleOf(i);
}
Tween MaterialOffset(const std::shared_ptr<Engine::Material>& material, Vector2 end, float duration, int textureIndex) {
    // Checked before MaterialTween claims a slot. The index travels in the same binding field that
    // axis tweens use for their axis; the plug decides how it is read.
    if (textureIndex < 0) throw ArgumentException("A texture index must be zero or more", "textureIndex");
    uint32_t i = MaterialTween(Plug::MaterialOffset, material, duration);
    TweenSystem& s = TweenSystem::Get();
    auto& c = s.CoreAt(i);
    c.to[0] = end.x;
    c.to[1] = end.y;
    s.BindingAt(i).index = textureIndex;
    return s.HandleOf(i);
}

Tween ShakePosition(Transform& t, float duration, Vector3 strength, ShakeParams params) {
    return ShakeTween(Plug::ShakePosition, t, duration, strength, params);
}
// One strength is used for all three axes, so the shake is equally strong along each.
Tween ShakePosition(Transform& t, float duration, float strength, ShakeParams params) {
    return ShakeTween(Plug::ShakePosition, t, duration, {strength, strength, strength}, params);
}
Tween ShakeScale(Transform& t, float duration, Vector3 strength, ShakeParams params) {
    return ShakeTween(Plug::ShakeScale, t, duration, strength, params);
}
Tween ShakeScale(Transform& t, float duration, float strength, ShakeParams params) {
    return ShakeTween(Plug::ShakeScale, t, duration, {strength, strength, strength}, params);
}
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, ShakeParams params) {
    return ShakeTween(Plug::ShakeRotation, t, duration, strength, params);
}
Tween ShakeRotation(Transform& t, float duration, float strength, ShakeParams params) {
    return ShakeTween(Plug::ShakeRotation, t, duration, {strength, strength, strength}, params);
}

}  // namespace Korvan::Tween
