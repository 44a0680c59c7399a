/*
 * Implements the handle side of the tween library: a handle is looked up in the TweenSystem, and
 * the work is done on the slot it names. Queries and settings go through WithLive, control calls
 * through WithTopLevel, which also leaves out tweens owned by a sequence. Both run their function
 * at once, so the lambdas can capture locals and arguments by reference. When the lookup fails the
 * lambda is skipped, and a query returns the default it set beforehand. The free functions at the
 * end create tweens of plain values, or act on the whole system.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>

#include "platform/engine/Exception.h"
#include "platform/tween/TweenSystem.h"

namespace Korvan::Tween {
namespace {
using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

// Runs `fn(system, slot)` when the handle names a live tween; otherwise does nothing.
template <class F>
void WithLive(const Tween& t, F&& fn) {
    // Find can come back null, and then there is nothing to act on; functions that create tweens
    // use Get instead. Wake runs before `fn`, so even a plain query wakes the slot.
    TweenSystem* s = TweenSystem::Find();
    if (!s) return;
    uint32_t i = s->Resolve(t);
    if (i == TweenSystem::c_None) return;
    s->Wake(i);
    fn(*s, i);
}
// Like WithLive, but not for a tween inside a sequence (its sequence drives it).
template <class F>
void WithTopLevel(const Tween& t, F&& fn) {
    // A control call on a nested tween is dropped silently. Settings use WithLive directly, so
    // they do reach nested tweens.
    WithLive(t, [&](TweenSystem& s, uint32_t i) {
        if (!(s.CoreAt(i).flags & TweenSystem::FNested)) fn(s, i);
    });
}

// Both functions are checked before Create, so a missing one leaves no slot behind. `end` must
// hold at least `n` floats, and T has to be the value type that `plug` stands for, since the
// accessors are stored under exactly that type.
template <class T>
Tween MakeAccessTween(Plug plug, std::function<T()> getter, std::function<void(T)> setter, const float* end, int n, float duration) {
    if (!setter) throw ArgumentException("A tween needs a setter", "setter");
    if (!getter) throw ArgumentException("A tween needs a getter", "getter");
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = s.Create(plug, duration);
    for (int k = 0; k < n; ++k) s.CoreAt(i).to[k] = end[k];
    s.BindingAt(i).getter.emplace<std::function<T()>>(std::move(getter));
    s.SetterAt(i).emplace<std::function<void(T)>>(std::move(setter));
    return s.HandleOf(i);
}
}  // namespace

// --- Queries -------------------------------------------------------------------------------------

bool Tween::IsActive() const {
    bool active = false;
    WithLive(*this, [&](TweenSystem&, uint32_t) { active = true; });
    return active;
}

// A nested tween answers false even while its sequence is running it, because it does not play by
// itself.
bool Tween::IsPlaying() const {
    bool playing = false;
    WithLive(*this, [&](TweenSystem& s, uint32_t i) {
        const auto& c = s.CoreAt(i);
        playing = (c.flags & TweenSystem::FPlaying) && !(c.flags & TweenSystem::FNested);
    });
    return playing;
}

bool Tween::IsComplete() const {
    bool complete = false;
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { complete = s.CoreAt(i).flags & TweenSystem::FComplete; });
    return complete;
}

float Tween::ElapsedTime() const {
    float elapsed = 0.0f;
    WithLive(*this, [&](TweenSystem& s, uint32_t i) {
        const auto& c = s.CoreAt(i);
        // With 2 loops of 1.5 seconds done and 0.4 seconds into the third, this gives 3.4.
        elapsed = static_cast<float>(c.completedLoops) * c.duration + c.position;
    });
    return elapsed;
}

int Tween::CompletedLoops() const {
    int loops = 0;
    WithLive(*this, [&](TweenSystem& s, uint32_t i) {
        const auto& c = s.CoreAt(i);
        // Once complete, the answer comes from the loop setting and not from the counter: 3 for a
        // tween of 3 loops. The max turns the endless setting, -1, into 1.
        loops = (c.flags & TweenSystem::FComplete) ? std::max(c.loops, 1) : c.completedLoops;
    });
    return loops;
}

// --- Settings ------------------------------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
    // Written as a negation so that NaN is refused too. The check comes before the lookup, so a
    // bad value throws even on a handle to a killed tween.
    if (!(seconds >= 0.0f)) throw ArgumentException("A delay must be zero or more seconds", "seconds");
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.CoreAt(i).delay = seconds; });
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { TweenSystem::SetEase(s.CoreAt(i), ease); });
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops < -1) throw ArgumentException("Loops must be -1 (endless) or more", "loops");
    WithLive(*this, [&](TweenSystem& s, uint32_t i) {
        auto& c = s.CoreAt(i);
        // Zero is taken as a single play; -1 is kept as the mark for endless.
        c.loops = loops == 0 ? 1 : loops;
        c.loopType = type;
    });
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) {
        auto& c = s.CoreAt(i);
        // The bit operations yield an int, hence the cast back to the 16-bit flags.
        c.flags = static_cast<uint16_t>(autoKill ? c.flags | TweenSystem::FAutoKill : c.flags & ~TweenSystem::FAutoKill);
    });
    return *this;
}

// An untyped address cannot be watched for destruction, so this also drops a link set by an
// earlier engine-object target.
Tween& Tween::SetTarget(const void* target) {
    SetTargetAndLink(target, nullptr);
    return *this;
}

// Changes only what the tween is associated with, not the transform or material it drives. The new
// address no longer stands for that driven object, so `targetBound` is cleared. FLinked must agree
// with whether `link` is set, so both are updated together.
void Tween::SetTargetAndLink(const void* target, const Engine::Object* link) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) {
        auto& c = s.CoreAt(i);
        auto& b = s.BindingAt(i);
        b.target = target;
        b.targetBound = false;
        b.link.Reset(link);
        c.flags = static_cast<uint16_t>(link ? c.flags | TweenSystem::FLinked : c.flags & ~TweenSystem::FLinked);
    });
}

// As with the delay, the negated test refuses NaN as well as negative values.
Tween& Tween::SetFarAnchor(const Engine::Transform& anchor, float reach) {
    if (!(reach >= 0.0f)) throw ArgumentException("A far anchor's reach must be zero or more", "reach");
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SetFarAnchor(i, anchor, reach); });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SetOnComplete(i, std::move(callback)); });
    return *this;
}

// Replaces an earlier callback; two calls do not add up.
Tween& Tween::OnKill(std::function<void()> callback) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.BindingAt(i).onKill = std::move(callback); });
    return *this;
}

Tween& Tween::From() {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.From(i); });
    return *this;
}

// --- Control -------------------------------------------------------------------------------------

void Tween::Pause() {
    WithTopLevel(*this, [](TweenSystem& s, uint32_t i) { s.Pause(i); });
}
void Tween::Play() {
    WithTopLevel(*this, [](TweenSystem& s, uint32_t i) { s.Play(i); });
}
void Tween::Restart() {
    WithTopLevel(*this, [](TweenSystem& s, uint32_t i) { s.Restart(i); });
}
void Tween::Goto(float time, bool andPlay) {
    WithTopLevel(*this, [&](TweenSystem& s, uint32_t i) { s.Goto(i, time, andPlay); });
}
void Tween::Complete() {
    WithTopLevel(*this, [](TweenSystem& s, uint32_t i) { s.Complete(i); });
}
void Tween::Kill(bool complete) {
    WithTopLevel(*this, [&](TweenSystem& s, uint32_t i) { s.Kill(i, complete); });
}

// --- Sequences -----------------------------------------------------------------------------------

Sequence Sequence::Create() {
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = s.Create(Plug::Sequence, 0.0f);
    TweenSystem::SetEase(s.CoreAt(i), Ease::Linear);
    return s.SequenceOf(i);
}

// The current duration is the insertion time: after a first tween of 1 second, the next one starts
// at 1. If the sequence has been killed, `tween` is not taken over and carries on by itself.
Sequence& Sequence::Append(Tween tween) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SequenceInsert(i, s.CoreAt(i).duration, tween, false); });
    return *this;
}
Sequence& Sequence::Insert(float time, Tween tween) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SequenceInsert(i, time, tween, false); });
    return *this;
}
// The last argument asks for the start of the latest tween, so the 0.0 is not a start time.
Sequence& Sequence::Join(Tween tween) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SequenceInsert(i, 0.0f, tween, true); });
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SequenceAppendInterval(i, seconds); });
    return *this;
}
// Here the last argument means "at the end", and the 0.0 is again not the time used.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SequenceInsertCallback(i, 0.0f, std::move(callback), true); });
    return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { s.SequenceInsertCallback(i, time, std::move(callback), false); });
    return *this;
}
// Read from the slot, so it reflects what has been added up to this call, and 0 for a killed
// sequence.
float Sequence::Duration() const {
    float d = 0.0f;
    WithLive(*this, [&](TweenSystem& s, uint32_t i) { d = s.CoreAt(i).duration; });
    return d;
}

// --- Value tweens ----------------------------------------------------------------------------------

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeAccessTween<float>(Plug::FloatFn, std::move(getter), std::move(setter), &end, 1, duration);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    const float v[2] = {end.x, end.y};
    return MakeAccessTween<Vector2>(Plug::Vector2Fn, std::move(getter), std::move(setter), v, 2, duration);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    const float v[3] = {end.x, end.y, end.z};
    return MakeAccessTween<Vector3>(Plug::Vector3Fn, std::move(getter), std::move(setter), v, 3, duration);
}
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end, float duration) {
    // Normalized first, so the stored end is a proper rotation whatever length the caller's
    // quaternion had.
    const Quaternion q = end.Normalized();
    const float v[4] = {q.x, q.y, q.z, q.w};
    return MakeAccessTween<Quaternion>(Plug::QuaternionFn, std::move(getter), std::move(setter), v, 4, duration);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    const float v[4] = {end.r, end.g, end.b, end.a};
    return MakeAccessTween<Color>(Plug::ColorFn, std::move(getter), std::move(setter), v, 4, duration);
}

// There is no getter to read a start from, so `from` is stored now and FFromSet marks it as given.
Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    if (!onUpdate) throw ArgumentException("A value tween needs a function to hand its value to", "onUpdate");
    TweenSystem& s = TweenSystem::Get();
    uint32_t i = s.Create(Plug::FloatValue, duration);
    auto& c = s.CoreAt(i);
    c.from[0] = from;
    c.to[0] = to;
    c.flags |= TweenSystem::FFromSet;
    s.SetterAt(i).emplace<std::function<void(float)>>(std::move(onUpdate));
    return s.HandleOf(i);
}

// Uses Find, so asking to kill tweens does not need a system to exist; without one the count is 0.
int KillTweensOf(const void* target, bool complete) {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->KillTweensOf(target, complete) : 0;
}

int ActiveCount() {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->AliveCount() : 0;
}

}  // namespace Korvan::Tween
