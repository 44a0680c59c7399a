/*
 * Converts rotations between angle and axis, Euler angles and quaternions, and applies them. The
 * Entity overload of Rotate hands its transform to the Transform overload, which turns by Euler
 * angles; the vector overload multiplies by a quaternion.
 */
#include "kit/math/Vector.h"

#include <cmath>

namespace Korvan::Module {
using Engine::Quaternion;
using Engine::Vector3;

float Vector::AngleOfDirection(Vector3 form, Vector3 to, Vector3 axis) {
    const float angle = Vector3::Angle(form, to);
    // Around (0, 0, 1), going from (1, 0, 0) to (0, 1, 0) gives +90, and the reverse gives -90.
    return Vector3::Dot(axis, Vector3::Cross(form, to)) >= 0 ? angle : -angle;
}

Vector3 Vector::AngleToEuler(float angle, Vector3 axis) { return Quaternion::AngleAxis(angle, axis).EulerAngles(); }

Quaternion Vector::AngleToQuaternion(float angle, Vector3 axis) { return Quaternion::AngleAxis(angle, axis); }

Quaternion Vector::EulerToQuaternion(Vector3 eulerAngle) { return Quaternion::Euler(eulerAngle); }

float Vector::QuaternionToAngle(Quaternion quaternion, Vector3& axis) {
    Quaternion q = quaternion.Normalized();
    // q and -q are the same rotation; a non-negative w keeps the angle within 0 to 180 degrees.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    // Rounding can leave w just above 1, where acos returns NaN.
    const float w = std::min(q.w, 1.0f);
    const float s = std::sqrt(std::max(0.0f, 1 - w * w));
    // Near a zero rotation the axis is undefined and s is too small to divide by, so a fixed axis
    // stands in.
    axis = s < 1e-6f ? Vector3::Right() : Vector3{q.x / s, q.y / s, q.z / s};
    return 2 * std::acos(w) * 57.29578f;
}

void Vector::Rotate(Engine::Entity* gObj, float angle, Vector3 axis) {
    if (gObj && gObj->IsAlive()) Rotate(&gObj->GetTransform(), angle, axis);
}

void Vector::Rotate(Engine::Transform* trans, float angle, Vector3 axis) {
    if (trans && trans->IsAlive()) trans->Rotate(AngleToEuler(angle, axis));
}

Vector3 Vector::Rotate(Vector3 vector, float angle, Vector3 axis) { return AngleToQuaternion(angle, axis) * vector; }

}  // namespace Korvan::Module
