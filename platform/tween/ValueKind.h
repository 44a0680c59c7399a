#pragma once
// The kinds of value a tween drives, as one table indexed by Plug: how each kind reads its
// current value, interpolates between its start and end, and writes a value. Adding a kind is
// a Plug and one entry. Internal to the library.
//
// A value travels as four floats in the layout of Core::from and Core::to: a float in [0], a
// Vector2 in [0..1], a Vector3 in [0..2], a Quaternion as x, y, z, w and a Color as r, g, b, a.
//
// The library dispatches through WithKind, which hands the kind over at compile time: the
// operations inline into one jump table, like a hand-written switch. Calling them through the
// function pointers instead made a frame of 64k tweens 15-40% slower with one kind and about
// twice as slow with the kinds mixed (bench/tween_kinds.cpp).
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace Korvan::Tween {

struct ValueKind {
    using Core = TweenSystem::Core;
    using Binding = TweenSystem::Binding;
    using Setter = TweenSystem::Setter;

    Plug plug;
    // The current value into `out`; false when the target is gone. Kinds without a value of
    // their own (sequences, callbacks, Value()) read nothing and succeed.
    bool (*read)(const Binding& b, float* out);
    // The value at eased progress `e` within the loop; `s` is `e` plus the completed loops for
    // incremental loops (else `e`).
    // The binding may keep what the last call computed.
    void (*interpolate)(const Core& c, Binding& b, float e, float s, float* out);
    // Writes `value` to the target; false when the target is gone (or the kind has none).
    bool (*write)(const Binding& b, const Setter& set, const float* value);
    // From() may swap the end value in as a fixed start: the kind tweens toward an end value.
    bool takesFrom;
};

// (1 - s) * from + s * to: exact at both ends; s above 1 carries incremental loops.
inline float Mix(float from, float to, float s) { return (1.0f - s) * from + s * to; }

inline constexpr size_t c_PlugCount = static_cast<size_t>(Plug::Count);

namespace detail {
using Engine::Color;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using Core = ValueKind::Core;
using Binding = ValueKind::Binding;
using Setter = ValueKind::Setter;

// --- The four-float layout ---------------------------------------------------------------------

inline void Store(float* out, float v) { out[0] = v; }
inline void Store(float* out, Vector2 v) { out[0] = v.x; out[1] = v.y; }
inline void Store(float* out, Vector3 v) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
inline void Store(float* out, Quaternion q) { out[0] = q.x; out[1] = q.y; out[2] = q.z; out[3] = q.w; }
inline void Store(float* out, Color c) { out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a; }

template <class T>
T Load(const float* v) {
    if constexpr (std::is_same_v<T, float>) return v[0];
    else if constexpr (std::is_same_v<T, Vector2>) return {v[0], v[1]};
    else if constexpr (std::is_same_v<T, Vector3>) return {v[0], v[1], v[2]};
    else if constexpr (std::is_same_v<T, Quaternion>) return {v[0], v[1], v[2], v[3]};
    else return Color{v[0], v[1], v[2], v[3]};
}

// --- Reading and writing -----------------------------------------------------------------------

// The writes and the linear interpolation are always inlined: the pass's walk holds every
// kind's render, and past GCC's growth limits for one function it began to call these small
// ones out of line (a call per tween for a few instructions).
inline bool ReadNothing(const Binding&, float*) { return true; }
// Never called: sequences and callbacks are not rendered as values.
inline bool WriteNothing(const Binding&, const Setter&, const float*) { return false; }

// Through the getter and setter of To(); a read rotation is normalised like an end rotation.
template <class T>
bool ReadGetter(const Binding& b, float* out) {
    T v = std::get<std::function<T()>>(b.getter)();
    if constexpr (std::is_same_v<T, Quaternion>) v = v.Normalized();
    Store(out, v);
    return true;
}
template <class T>
[[gnu::always_inline]] inline bool WriteSetter(const Binding&, const Setter& set, const float* value) {
    (*std::get_if<std::function<void(T)>>(&set))(Load<T>(value));
    return true;
}

template <class T, T (Transform::*Get)() const>
bool ReadTransform(const Binding& b, float* out) {
    const Transform* t = b.transform.Get();
    if (!t) return false;
    Store(out, (t->*Get)());
    return true;
}
template <class T, void (Transform::*Set)(T)>
[[gnu::always_inline]] inline bool WriteTransform(const Binding& b, const Setter&, const float* value) {
    Transform* t = b.transform.Get();
    if (!t) return false;
    (t->*Set)(Load<T>(value));
    return true;
}

// One axis (Binding::index) of a position; the write keeps the other two.
template <Vector3 (Transform::*Get)() const>
bool ReadAxis(const Binding& b, float* out) {
    const Transform* t = b.transform.Get();
    if (!t) return false;
    out[0] = (t->*Get)()[b.index];
    return true;
}
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
[[gnu::always_inline]] inline bool WriteAxis(const Binding& b, const Setter&, const float* value) {
    Transform* t = b.transform.Get();
    if (!t) return false;
    Vector3 v = (t->*Get)();
    v[b.index] = value[0];
    (t->*Set)(v);
    return true;
}

inline bool ReadMaterialFloat(const Binding& b, float* out) {
    Engine::Material* m = b.material.Live();
    if (!m) return false;
    out[0] = m->GetFloat(b.property);
    return true;
}
[[gnu::always_inline]] inline bool WriteMaterialFloat(const Binding& b, const Setter&, const float* value) {
    Engine::Material* m = b.material.Live();
    if (!m) return false;
    m->SetFloat(b.material.floatSlot, b.property, value[0]);
    return true;
}
inline bool ReadMaterialColor(const Binding& b, float* out) {
    Engine::Material* m = b.material.Live();
    if (!m) return false;
    Store(out, m->color());
    return true;
}
[[gnu::always_inline]] inline bool WriteMaterialColor(const Binding& b, const Setter&, const float* value) {
    Engine::Material* m = b.material.Live();
    if (!m) return false;
    m->SetColor(Load<Color>(value));
    return true;
}
// The offset of texture Binding::index.
inline bool ReadMaterialOffset(const Binding& b, float* out) {
    Engine::Material* m = b.material.Live();
    if (!m) return false;
    Store(out, m->GetTextureOffset(b.index));
    return true;
}
[[gnu::always_inline]] inline bool WriteMaterialOffset(const Binding& b, const Setter&, const float* value) {
    Engine::Material* m = b.material.Live();
    if (!m) return false;
    m->SetTextureOffset(b.index, Load<Vector2>(value));
    return true;
}

// --- Interpolation -----------------------------------------------------------------------------

inline void InterpolateNothing(const Core&, Binding&, float, float, float*) {}

// Mix on the first N floats, unrolled (GCC keeps a loop here, 2.5x the instructions).
template <size_t N>
[[gnu::always_inline]] inline void Lerp(const Core& c, Binding&, float, float s, float* out) {
    [&]<size_t... K>(std::index_sequence<K...>) __attribute__((always_inline)) {
        ((out[K] = Mix(c.from[K], c.to[K], s)), ...);
    }(std::make_index_sequence<N>{});
}

// The shortest way between two rotations; loops restart rather than add.
inline void Slerp(const Core& c, Binding&, float e, float, float* out) {
    Store(out, Quaternion::SlerpUnclamped(Load<Quaternion>(c.from), Load<Quaternion>(c.to), e));
}

// Added angles wrapped to one period of the quaternion (720 degrees), computed in double so
// an endless spin keeps its precision.
inline float WrapAngle(float angle, double turns) {
    const double a = static_cast<double>(angle) * turns;
    return static_cast<float>(std::fabs(a) < 720.0 ? a : std::fmod(a, 720.0));  // fmod leaves such an `a` as it is
}

// The start rotation turned by the added Euler angles in `to`, scaled by the progress:
// from * Quaternion::Euler(angles), made of Euler's two parts, the y·x one kept in the binding
// while its angles stay the same bits (zero, for a spin about z).
inline void RotateBy(const Core& c, Binding& b, float e, float, float* out) {
    const double turns = c.loopType == LoopType::Incremental ? static_cast<double>(c.completedLoops) + e : e;
    const float ax = WrapAngle(c.to[0], turns), ay = WrapAngle(c.to[1], turns), az = WrapAngle(c.to[2], turns);
    const uint32_t key[2] = {std::bit_cast<uint32_t>(ax), std::bit_cast<uint32_t>(ay)};
    if (!b.turnKnown || key[0] != b.turnAngles[0] || key[1] != b.turnAngles[1]) {
        b.turnYX = Quaternion::EulerYX(ax, ay);
        b.turnAngles[0] = key[0];
        b.turnAngles[1] = key[1];
        b.turnKnown = true;
    }
    Store(out, Load<Quaternion>(c.from) * (b.turnYX * Quaternion::EulerZ(az)));
}

inline Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// The origin in `from` plus the shake's offset, `to` holding the strength.
inline void ShakeVector(const Core& c, Binding& b, float e, float, float* out) {
    Vector3 v = Load<Vector3>(c.from) + b.shake.OffsetAt(e, Load<Vector3>(c.to));
    if (c.flags & TweenSystem::FSnapping) v = Snap(v);
    Store(out, v);
}
// The offset is Euler angles applied after the origin rotation.
inline void ShakeRotation(const Core& c, Binding& b, float e, float, float* out) {
    const Vector3 offset = b.shake.OffsetAt(e, Load<Vector3>(c.to));
    const Quaternion origin = Load<Quaternion>(c.from);
    Store(out, offset == Vector3::Zero() ? origin
                                         : origin * Quaternion::Euler(c.flags & TweenSystem::FSnapping ? Snap(offset) : offset));
}

// --- Accessors the table names -----------------------------------------------------------------

inline constexpr auto ReadPosition = ReadTransform<Vector3, &Transform::Position>;
inline constexpr auto WritePosition = WriteTransform<Vector3, &Transform::SetPosition>;
inline constexpr auto ReadLocalPosition = ReadTransform<Vector3, &Transform::LocalPosition>;
inline constexpr auto WriteLocalPosition = WriteTransform<Vector3, &Transform::SetLocalPosition>;
inline constexpr auto ReadLocalRotation = ReadTransform<Quaternion, &Transform::LocalRotation>;
inline constexpr auto WriteLocalRotation = WriteTransform<Quaternion, &Transform::SetLocalRotation>;
inline constexpr auto ReadLocalScale = ReadTransform<Vector3, &Transform::LocalScale>;
inline constexpr auto WriteLocalScale = WriteTransform<Vector3, &Transform::SetLocalScale>;
inline constexpr auto ReadPositionAxis = ReadAxis<&Transform::Position>;
inline constexpr auto WritePositionAxis = WriteAxis<&Transform::Position, &Transform::SetPosition>;
inline constexpr auto ReadLocalPositionAxis = ReadAxis<&Transform::LocalPosition>;
inline constexpr auto WriteLocalPositionAxis = WriteAxis<&Transform::LocalPosition, &Transform::SetLocalPosition>;

// --- The table ---------------------------------------------------------------------------------

// clang-format off
inline constexpr std::array<ValueKind, c_PlugCount> c_ValueKinds = {{
    // kind                   read                    interpolate         write                    From()
    {Plug::Sequence,          ReadNothing,            InterpolateNothing, WriteNothing,            false},
    {Plug::Callback,          ReadNothing,            InterpolateNothing, WriteNothing,            false},
    {Plug::FloatFn,           ReadGetter<float>,      Lerp<1>,            WriteSetter<float>,      true},
    {Plug::Vector2Fn,         ReadGetter<Vector2>,    Lerp<2>,            WriteSetter<Vector2>,    true},
    {Plug::Vector3Fn,         ReadGetter<Vector3>,    Lerp<3>,            WriteSetter<Vector3>,    true},
    {Plug::QuaternionFn,      ReadGetter<Quaternion>, Slerp,              WriteSetter<Quaternion>, true},
    {Plug::ColorFn,           ReadGetter<Color>,      Lerp<4>,            WriteSetter<Color>,      true},
    {Plug::FloatValue,        ReadNothing,            Lerp<1>,            WriteSetter<float>,      false},
    {Plug::Position,          ReadPosition,           Lerp<3>,            WritePosition,           true},
    {Plug::LocalPosition,     ReadLocalPosition,      Lerp<3>,            WriteLocalPosition,      true},
    {Plug::PositionAxis,      ReadPositionAxis,       Lerp<1>,            WritePositionAxis,       true},
    {Plug::LocalPositionAxis, ReadLocalPositionAxis,  Lerp<1>,            WriteLocalPositionAxis,  true},
    {Plug::LocalRotation,     ReadLocalRotation,      Slerp,              WriteLocalRotation,      true},
    {Plug::LocalRotationAdd,  ReadLocalRotation,      RotateBy,           WriteLocalRotation,      false},
    {Plug::LocalScale,        ReadLocalScale,         Lerp<3>,            WriteLocalScale,         true},
    {Plug::MaterialFloat,     ReadMaterialFloat,      Lerp<1>,            WriteMaterialFloat,      true},
    {Plug::MaterialColor,     ReadMaterialColor,      Lerp<4>,            WriteMaterialColor,      true},
    {Plug::MaterialOffset,    ReadMaterialOffset,     Lerp<2>,            WriteMaterialOffset,     true},
    {Plug::ShakePosition,     ReadLocalPosition,      ShakeVector,        WriteLocalPosition,      false},
    {Plug::ShakeScale,        ReadLocalScale,         ShakeVector,        WriteLocalScale,         false},
    {Plug::ShakeRotation,     ReadLocalRotation,      ShakeRotation,      WriteLocalRotation,      false},
}};
// clang-format on

// A missing entry is value-initialised with Plug::Sequence, so this also finds one.
constexpr bool EveryPlugInItsPlace() {
    for (size_t k = 0; k < c_PlugCount; ++k)
        if (c_ValueKinds[k].plug != static_cast<Plug>(k)) return false;
    return true;
}
static_assert(EveryPlugInItsPlace(), "c_ValueKinds needs one entry per Plug, in the order of Plug");

template <size_t I>
struct KindAt {
    static constexpr ValueKind ops = c_ValueKinds[I];
};

// GCC turns the chain of comparisons into one jump table. Always inlined: left to itself GCC
// calls it out of line from the pass's walk, a call per tween for nothing.
template <class F, size_t... I>
[[gnu::always_inline]] inline bool WithKind(size_t plug, F& f, std::index_sequence<I...>) {
    bool result = false;
    (void)((plug == I && ((result = f(KindAt<I>{})), true)) || ...);
    return result;
}
}  // namespace detail

inline const ValueKind& KindOf(Plug plug) { return detail::c_ValueKinds[static_cast<size_t>(plug)]; }

// Returns f(k) for the kind of `plug`, where decltype(k)::ops is that kind's entry as a
// constant, so calls through it inline.
template <class F>
[[gnu::always_inline]] inline bool WithKind(Plug plug, F&& f) {
    return detail::WithKind(static_cast<size_t>(plug), f, std::make_index_sequence<c_PlugCount>{});
}

}  // namespace Korvan::Tween
