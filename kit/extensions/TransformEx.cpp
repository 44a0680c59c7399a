/*
 * Edits single coordinates, scales and rotations of transforms, and runs a rate-limited ray-hit
 * action. The one-axis helpers read a whole vector, replace the component at index 0, 1 or 2 (x,
 * y, z) and write it back, so the other two keep their values. A missing transform is either
 * ignored or ends in a NullReferenceException, depending on the function. Refused scale components
 * and stretch failures go through Analytics::Guarded. The fire clock lives in the context of the
 * current world, so its callers there share one interval and one last fire time.
 */
#include "kit/extensions/TransformEx.h"

#include <charconv>
#include <string>

#include "essential/Analytics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Korvan::SDK::TransformEx {
namespace {

// World-space counterpart of SetLocalPos; here a missing transform is ignored, there it is
// asserted and thrown.
void SetPos(Engine::Transform* trans, int axis, float value) {
    if (!trans) return;
    Engine::Vector3 p = trans->Position();
    p[axis] = value;
    trans->SetPosition(p);
}

// Asserts first and then throws, so the returned reference is valid even when Assert returns.
// `operation` is the public function's name and appears in both messages.
Engine::Transform& Present(Engine::Transform* trans, const char* operation) {
    Engine::Debug::Assert(trans != nullptr, std::string("TransformEx.") + operation + ": the transform is missing.");
    if (!trans) throw NullReferenceException(std::string("TransformEx.") + operation + ": the transform is missing.");
    return *trans;
}

void SetLocalPos(Engine::Transform* trans, int axis, float value, const char* operation) {
    Engine::Transform& t = Present(trans, operation);
    Engine::Vector3 p = t.LocalPosition();
    p[axis] = value;
    t.SetLocalPosition(p);
}

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.1f gives "0.1". That form fits in 32 bytes, so the error code needs no
// check.
std::string Format(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The sign is tested before the pointer: a negative value with a missing transform is reported and
// returns, while an accepted value with a missing transform throws to the caller.
void SetScaleComponent(Engine::Transform* trans, int axis, float value, const char* parameter) {
    if (value < 0) {
        Essential::Analytics::Guarded([&] { throw ArgumentException(Format(value) + " is not a valid Scale.", parameter); });
        // Control comes back here after the report; without this return the refused value would
        // still be written.
        return;
    }
    // 'X' + axis picks the letter, so axis 1 names SetScaleY.
    if (!trans) throw NullReferenceException(std::string("TransformEx.SetScale") + static_cast<char>('X' + axis) +
                                             ": the transform is missing.");
    Engine::Vector3 s = trans->LocalScale();
    s[axis] = value;
    trans->SetLocalScale(s);
}

// The whole body runs inside Guarded, including the throw in Present, so a missing transform is
// reported in the same way as a failed assertion.
void Stretch(Engine::Transform* trans, int axis, float normalizedSize, float min, float max, const char* operation) {
    Essential::Analytics::Guarded([&] {
        Engine::Debug::Assert(normalizedSize > 0, std::string("TransformEx.") + operation + ": the normalised size " +
                                                      Format(normalizedSize) + " is not positive.");
        Engine::Debug::Assert(min <= max, std::string("TransformEx.") + operation + ": min " + Format(min) +
                                              " lies above max " + Format(max) + ".");
        Engine::Transform& t = Present(trans, operation);
        Engine::Vector3 scale = t.LocalScale();
        // With normalizedSize 2, min 1 and max 5 the scale is 4 / 2 = 2 and the middle 1 + 4 * 0.5
        // = 3, so an object centred on its origin covers 1 to 5. The scale is local and the
        // position is world, so this length assumes parents that neither scale nor turn the axis.
        scale[axis] = (max - min) / normalizedSize;
        t.SetLocalScale(scale);
        Engine::Vector3 position = t.Position();
        position[axis] = min + (max - min) * 0.5f;
        t.SetPosition(position);
    });
}

// Linear interpolation of rotations along the shorter way, normalised.
Engine::Quaternion Lerp(Engine::Quaternion a, Engine::Quaternion b, float t) {
    // The clamp keeps a long frame from overshooting: a step of 1.4 becomes 1 and lands on the
    // goal.
    t = Engine::Mathf::Clamp01(t);
    // q and -q are the same rotation. A negative dot product means b is written on the far side,
    // and flipping its sign makes the blend take the shorter way.
    const float sign = Engine::Quaternion::Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Engine::Quaternion(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                              a.w + (sign * b.w - a.w) * t)
        .Normalized();
}

// The type by which the clock is found in the world's context. It is local to this file, so other
// code reaches the clock through SharedFireClock.
struct FireClockContext {
    FireClock clock;
};

// The comparison is strict: with the starting values 0 and 0.3, a game time of exactly 0.3 is
// still too early.
bool CanFire() {
    const FireClock& clock = SharedFireClock();
    return Engine::Time::time() - clock.s_LastFireTime > clock.s_FireInterval;
}

}  // namespace

// Looks the clock up in the current world on each call, so after a change of world the caller gets
// that world's clock.
FireClock& SharedFireClock() { return Engine::World::Current().Context<FireClockContext>().clock; }

void SetPosX(Engine::Transform* trans, float x) { SetPos(trans, 0, x); }
void SetPosY(Engine::Transform* trans, float y) { SetPos(trans, 1, y); }
void SetPosZ(Engine::Transform* trans, float z) { SetPos(trans, 2, z); }

void SetLocalPosX(Engine::Transform* trans, float x) { SetLocalPos(trans, 0, x, "SetLocalPosX"); }
void SetLocalPosY(Engine::Transform* trans, float y) { SetLocalPos(trans, 1, y, "SetLocalPosY"); }
void SetLocalPosZ(Engine::Transform* trans, float z) { SetLocalPos(trans, 2, z, "SetLocalPosZ"); }

// The sign is checked by assertion here, whereas SetScaleX, SetScaleY and SetScaleZ report a
// negative value and leave the scale alone.
void SetScale(Engine::Transform* trans, float scale) {
    Engine::Transform& t = Present(trans, "SetScale");
    Engine::Debug::Assert(scale >= 0, "TransformEx.SetScale: the scale " + Format(scale) + " is negative.");
    t.SetLocalScale(Engine::Vector3::One() * scale);
}

void SetScaleX(Engine::Transform* trans, float x) { SetScaleComponent(trans, 0, x, "x"); }
void SetScaleY(Engine::Transform* trans, float y) { SetScaleComponent(trans, 1, y, "y"); }
void SetScaleZ(Engine::Transform* trans, float z) { SetScaleComponent(trans, 2, z, "z"); }

void Reset(Engine::Transform* trans) {
    if (!trans) throw NullReferenceException("TransformEx.Reset: the transform is missing.");
    trans->SetLocalRotation(Engine::Quaternion::Identity());
    trans->SetLocalScale(Engine::Vector3::One());
    trans->SetLocalPosition(Engine::Vector3::Zero());
}

}  // namespace Korvan::SDK::TransformEx

namespace Korvan::SDK::TransformEx {

void SetScaleMultiple(Engine::Transform* trans, float multiple) {
    Engine::Transform& t = Present(trans, "SetScaleMultiple");
    Engine::Debug::Assert(multiple >= 0, "TransformEx.SetScaleMultiple: the multiple " + Format(multiple) + " is negative.");
    t.SetLocalScale(t.LocalScale() * multiple);
}

void StretchX(Engine::Transform* trans, float normalizedSize, float min, float max) {
    Stretch(trans, 0, normalizedSize, min, max, "StretchX");
}
void StretchY(Engine::Transform* trans, float normalizedSize, float min, float max) {
    Stretch(trans, 1, normalizedSize, min, max, "StretchY");
}
void StretchZ(Engine::Transform* trans, float normalizedSize, float min, float max) {
    Stretch(trans, 2, normalizedSize, min, max, "StretchZ");
}

void DestroyAllChildren(Engine::Transform* trans) {
    if (!trans) return;
    // Destruction waits for the end of the frame, so the child list can be walked while its
    // entities are being marked.
    for (Engine::Transform* child : trans->Children()) trans->GetWorld().Destroy(&child->GetEntity());
}

// `direction` is a velocity: (3, 0, 0) with a frame time of 0.02 moves 0.06 along the transform's
// own x axis.
void Move(Engine::Transform* transform, Engine::Vector3 direction) {
    if (!transform) return;
    transform->Translate(direction * Engine::Time::deltaTime(), false);
}
void MoveX(Engine::Transform* transform, float speed) { Move(transform, {speed, 0, 0}); }
void MoveY(Engine::Transform* transform, float speed) { Move(transform, {0, speed, 0}); }
void MoveZ(Engine::Transform* transform, float speed) { Move(transform, {0, 0, speed}); }

// Overrides whatever rotation the parents give at the time of the call; a parent that turns later
// in the frame turns this transform with it again.
void KeepNotRotateEachFrame(Engine::Transform* transform) {
    Present(transform, "KeepNotRotateEachFrame").SetRotation(Engine::Quaternion::Identity());
}

void SmoothLookAtEachFrame(Engine::Transform* trans, Engine::Transform* targetTrans, float speed, bool useSlerp) {
    Engine::Debug::Assert(targetTrans != nullptr, "TransformEx.SmoothLookAtEachFrame: the target is missing.");
    Engine::Debug::Assert(speed > 0, "TransformEx.SmoothLookAtEachFrame: the speed " + Format(speed) + " is not positive.");
    Engine::Transform& t = Present(trans, "SmoothLookAtEachFrame");
    if (!targetTrans) throw NullReferenceException("TransformEx.SmoothLookAtEachFrame: the target is missing.");
    const Engine::Quaternion goal = Engine::Quaternion::LookRotation(targetTrans->Position() - t.Position(), Engine::Vector3::Up());
    // A frame time of 0.02 and a speed of 5 give 0.1, a tenth of the remaining turn, so the motion
    // slows as it nears the goal.
    const float step = Engine::Time::deltaTime() * speed;
    t.SetRotation(useSlerp ? Engine::Quaternion::Slerp(t.Rotation(), goal, step) : Lerp(t.Rotation(), goal, step));
}

void FireWhenRayHitEachFrame(Engine::Transform* centerTrans, Engine::Transform* sightTrans, float maxDistance,
                             uint32_t layerMask, const Engine::Entity* templateObject, const FireCallback& fireCallback,
                             float fireInterval) {
    constexpr const char* c_Name = "TransformEx.FireWhenRayHitEachFrame: ";
    Engine::Debug::Assert(sightTrans != nullptr, std::string(c_Name) + "the sight transform is missing.");
    Engine::Debug::Assert(templateObject != nullptr, std::string(c_Name) + "the template is missing.");
    Engine::Debug::Assert(static_cast<bool>(fireCallback), std::string(c_Name) + "the callback is missing.");
    Engine::Debug::Assert(maxDistance > 0, std::string(c_Name) + "the distance " + Format(maxDistance) + " is not positive.");
    Engine::Debug::Assert(fireInterval > 0, std::string(c_Name) + "the interval " + Format(fireInterval) + " is not positive.");
    // The null checks finish before the clock is touched, so a call that throws here leaves the
    // shared interval as it was.
    Engine::Transform& center = Present(centerTrans, "FireWhenRayHitEachFrame");
    if (!sightTrans || !templateObject || !fireCallback)
        throw NullReferenceException(std::string(c_Name) + "the sight transform, the template or the callback is missing.");

    FireClock& clock = SharedFireClock();
    // Must precede CanFire, which reads the interval from the clock. With the last fire at 10.0
    // and the time at 10.4, a caller passing 0.5 is refused and one passing 0.2 goes on.
    clock.s_FireInterval = fireInterval;
    if (!CanFire()) return;
    const Engine::Vector3 origin = center.Position();
    Engine::RaycastHit hit;
    // The sight position only gives the direction; the reach is maxDistance, so the ray may end
    // before the sight or pass beyond it.
    if (!Engine::Physics::Raycast(origin, sightTrans->Position() - origin, hit, maxDistance, layerMask)) return;
    Engine::Entity* clone = center.GetWorld().Instantiate(*templateObject, origin, Engine::Quaternion::Identity());
    if (!clone) return;
    fireCallback(clone, hit);
    // Stamped last, so a missed ray, a failed clone or a throwing callback does not use up the
    // interval and the next frame may try again.
    clock.s_LastFireTime = Engine::Time::time();
}

}  // namespace Korvan::SDK::TransformEx
