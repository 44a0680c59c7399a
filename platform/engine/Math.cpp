/*
 * Converts between quaternions, Euler angles, basis vectors and directions, interpolates
 * rotations, and prints the value types. The conversions normalise their input first and treat the
 * degenerate cases (zero length, parallel, opposite) apart, because the general formulas would
 * divide by nearly zero there.
 */
#include "platform/engine/Math.h"

namespace Korvan::Engine {
namespace {
// Brings an angle into [0, 360): -90 becomes 270. Results within 1e-4 of a full turn become 0, so
// noise just below zero does not read as almost 360.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// Expects perpendicular unit vectors. Each branch takes a square root for one component and
// divides the others by s, four times that component; choosing by trace and largest diagonal entry
// keeps s well away from zero. The identity basis has trace 3, so s = 4 and w = 1.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so
    // y takes the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        ey = std::atan2(-m20, m00);
        ez = 0;
    } else {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // forward is parallel to up: pick any perpendicular right vector.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), f);
    }
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one sign takes the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations would divide by a sine close to zero, so a normalised straight blend
    // stands in.
    if (d > 0.9995f) {
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.Normalized(), t = to.Normalized();
    float d = Vector3::Dot(f, t);
    if (d > 0.999999f) return Identity();
    // Opposite directions have no unique axis; any perpendicular one serves, and Up replaces Right
    // when f lies along Right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), f);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // The cross product and 1 + cos are the half-angle sine and cosine, both scaled by twice that
    // cosine; normalising removes the scale.
    return Quaternion{c.x, c.y, c.z, 1 + d}.Normalized();
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, Vector3 v) { return os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
}  // namespace Korvan::Engine
