/*
 * Small value types for vectors, rotations, colours and rectangles, with the scalar helpers they
 * build on. Nearly everything is a pure function that returns a new value; only the compound
 * assignments and the mutable index operator change their object. Rotations made from angles meet
 * in one half-angle helper, and composing or applying them goes through the quaternion products.
 * Normalising guards against tiny lengths, so degenerate input yields zero or identity instead of
 * a division by zero.
 */
#pragma once
// Value types of the engine: y up, z forward, left-handed. Euler angles are in degrees and are
// applied Z first, then X, then Y (q = qY * qX * qZ).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace Korvan::Engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the rounding step at 1: adding it to 1 changes nothing.
inline constexpr float Epsilon = 1.17549435e-38f;

// Expects lo <= hi. A NaN fails both comparisons and passes through.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match (limit 0.001).
// The fixed floor is what lets 0 equal 0, since the comparison is strict and the relative part is
// then zero.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Rounds to the nearest integer, halves to the even neighbour.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// floor rounds downwards, so negative values wrap too: Repeat(-90, 360) is -90 + 360 = 270. The
// clamp catches rounding at the ends, and the result can equal length itself. A zero length gives
// NaN.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// The shortest signed turn, at most 180 either way: from 350 to 10 the difference -340 wraps to
// 20, and from 10 to 350 the 340 becomes -20.
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison by component, so float noise makes two values differ.
    constexpr bool operator==(const Vector2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors of length 1e-5 or less become zero, so a caller can test the result for zero to
    // detect a missing direction.
    Vector2 Normalized() const { float m = Magnitude(); return m > 1e-5f ? *this / m : Zero(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    // t outside [0, 1] extrapolates beyond a or b.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can be passed wherever a Vector3 is expected and lands
    // on the z = 0 plane. The way back drops z and must be written out.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // There is no range check: every index other than 0 and 1 means z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    // The engine's loose vector equality: the difference's squared length below 1e-10, so a value
    // that picked up float noise still counts as the one it was meant to be (`==` is exact).
    static bool Same(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-10f; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const { float m = Magnitude(); return m > 1e-5f ? *this / m : Zero(); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    explicit operator Vector2() const { return {x, y}; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, as swapping the arguments flips the sign. Cross(Right, Up) is Forward,
    // and Cross(Up, Forward) is Right.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Works per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
    // 0).
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // Unsigned angle in degrees, 0 to 180. The inputs need not be unit length; if either is
    // practically zero the answer is 0. The clamp keeps rounding from handing acos a value beyond
    // 1, which would give NaN.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-15f) return 0;
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// The default value is the identity rotation because w starts at 1. Rotating a vector relies on
// unit length, which the constructor does not enforce.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quaternion&) const = default;

    // The right operand acts first: (a * b) * v equals a * (b * v). Swapping the operands
    // generally gives another rotation.
    Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Rotates v with two cross products instead of building a matrix. This equals q * v *
    // inverse(q) only for a unit quaternion; any other length distorts the result.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Dividing the conjugate by the squared length makes this the true inverse for non-unit values
    // too. A zero quaternion answers identity.
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0) return Identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-8f) return Identity();
        return {x / n, y / n, z / n, w / n};
    }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Expects unit quaternions. The dot product is the cosine of half the angle, hence the
    // doubling: a quarter turn against identity gives 0.7071, so 45 * 2 = 90. The absolute value
    // treats q and -q as the same rotation. Angles below about 0.16 degrees come back as 0.
    static float Angle(Quaternion a, Quaternion b) {
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) { return AboutUnitAxis(degrees, axis.Normalized()); }
    // Euler's turn is (about y * about x) * about z; its two parts apart, for a caller that
    // keeps the first while only z changes. The basis axes are unit already: normalising them
    // would change no bit.
    static Quaternion EulerYX(float ex, float ey) { return AboutUnitAxis(ey, Vector3::Up()) * AboutUnitAxis(ex, Vector3::Right()); }
    static Quaternion EulerZ(float ez) { return AboutUnitAxis(ez, Vector3::Forward()); }
    static Quaternion Euler(float ex, float ey, float ez) { return EulerYX(ex, ey) * EulerZ(ez); }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Each angle comes back in [0, 360), so a turn of -90 about x reads as 270. Different angles
    // can describe one rotation, so the values given to Euler need not return unchanged.
    Vector3 EulerAngles() const;
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Spherical interpolation along the shortest arc; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // t beyond 1 keeps turning along the same arc: from identity to 30 degrees, t = 2 gives 60.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Only the directions count, not the lengths. A zero vector on either side yields identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

private:
    // n must be unit length or zero angle aside the result is not a unit quaternion. Quaternions
    // hold half the angle: 90 degrees about Up gives (0, 0.7071, 0, 0.7071).
    static Quaternion AboutUnitAxis(float degrees, Vector3 n) {
        const float h = degrees * Mathf::Deg2Rad * 0.5f;
        if (h == 0.0f) return {n.x * h, n.y * h, n.z * h, 1.0f};  // sin(±0) is ±0 and cos(±0) is 1, exactly
        const float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
};

// Components are not clamped, so sums may exceed 1 and differences may go negative, which the
// interpolation below depends on. Arithmetic includes alpha. The default is fully transparent,
// while giving only r, g and b makes an opaque colour.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
};

// x and y are the minimum corner as long as width and height are not negative.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    // The low edges are inside and the high edges outside, so rectangles side by side do not both
    // claim their shared edge. With x = 0 and width = 10, 0 is in and 10 is out; an empty
    // rectangle contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

std::ostream& operator<<(std::ostream& os, Vector2 v);
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Quaternion q);
std::ostream& operator<<(std::ostream& os, Color c);

}  // namespace Korvan::Engine
