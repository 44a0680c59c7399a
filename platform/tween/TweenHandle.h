#pragma once
// Handles to tweens and sequences, and the tweens of values through a getter and a setter.
// See Tween.h for the overview and a usage block.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::Tween {

enum class LoopType : uint8_t {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every second loop runs backwards
    Incremental,  // every loop starts where the last one ended (values grow by end - start each loop)
};

// A small copyable handle. Default-constructed = no tween. A handle to a killed tween tests false,
// and every operation on it is a no-op (queries answer "nothing": false, 0).
class Tween {
public:
    Tween() = default;

    explicit operator bool() const { return IsActive(); }
    // Alive: not killed. A completed tween whose auto-kill is off stays active.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Played time without the delay, over all loops done so far.
    float ElapsedTime() const;
    int CompletedLoops() const;
    bool operator==(const Tween& o) const { return m_Index == o.m_Index && m_Generation == o.m_Generation; }

    // --- Settings (chainable). Give them before the tween joins a sequence. -----------------
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops: the number of times the tween plays, -1 = endless (inside a sequence: once).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // On (the default): the tween is killed right after it completes.
    Tween& SetAutoKill(bool autoKill);
    // Associates the tween with any object, for KillTweensOf(target).
    Tween& SetTarget(const void* target);
    // An engine object as the target also bounds the tween's life: it is killed (without
    // completing) once the object has been destroyed.
    template <class T>
        requires std::is_base_of_v<Engine::Object, T>
    Tween& SetTarget(const T* target) {
        SetTargetAndLink(static_cast<const void*>(target), target);
        return *this;
    }
    // Lets a tween of a transform or a material wait while the sphere of `reach` around
    // `anchor` (all that the tween moves or shows) is far from the world's focus
    // (Engine::Focus): its time runs on, but it writes nothing until the sphere comes near, and
    // then the very value it would have written. Pausing or killing it first writes what it
    // owes, over any write made to that value from outside since its last pass. While it waits,
    // its target keeps the value of the last write, so everything that reads or writes the
    // target exactly must lie within the focus. Other kinds throw
    // ArgumentException; inside a sequence a tween always writes.
    Tween& SetFarAnchor(const Engine::Transform& anchor, float reach);
    // Runs once each time the tween reaches its end (after the last loop).
    Tween& OnComplete(std::function<void()> callback);
    // Runs once when the tween is killed (after OnComplete for an auto-killed tween).
    Tween& OnKill(std::function<void()> callback);
    // Plays from the given end value to the value the target has now, and puts the target at
    // the start at once. Not for shakes and added-angle rotations.
    Tween& From();

    // --- Control. A tween inside a sequence is controlled through its sequence. --------------
    void Pause();
    // Resumes a paused tween; a completed one stays at its end (use Restart).
    void Play();
    // Back to the beginning, including the start delay, and plays.
    void Restart();
    // To `time` seconds of play (the delay is skipped); plays on if `andPlay`, else pauses.
    // Reaching the end completes the tween.
    void Goto(float time, bool andPlay = false);
    // To the end at once: OnComplete runs, then the auto-kill. Endless tweens ignore it.
    void Complete();
    // Kills the tween (OnKill runs); with `complete`, completes it first.
    void Kill(bool complete = false);

protected:
    friend class TweenSystem;
    Tween(uint32_t index, uint32_t generation) : m_Index(index), m_Generation(generation) {}
    void SetTargetAndLink(const void* target, const Engine::Object* link);

    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;  // 0: none
};

// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay, ease, control).
// Build it before it starts to play (in the frame it was made); its default ease is Linear.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything already in the sequence.
    Sequence& Append(Tween tween);
    // At `time` seconds from the sequence's start, alongside whatever runs then.
    Sequence& Insert(float time, Tween tween);
    // At the start of the tween appended or inserted last.
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
    // Length of one loop, without the delay.
    float Duration() const;

private:
    friend class TweenSystem;
    using Tween::Tween;
};

// Tweens of a value through a getter and a setter. The start value is read when the tween
// starts (after its delay). The getter and setter must stay valid while the tween lives
// (SetTarget with an engine object kills the tween when that object goes).
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Engine::Vector2()> getter, std::function<void(Engine::Vector2)> setter, Engine::Vector2 end, float duration);
Tween To(std::function<Engine::Vector3()> getter, std::function<void(Engine::Vector3)> setter, Engine::Vector3 end, float duration);
// Rotations turn the shortest way.
Tween To(std::function<Engine::Quaternion()> getter, std::function<void(Engine::Quaternion)> setter, Engine::Quaternion end, float duration);
Tween To(std::function<Engine::Color()> getter, std::function<void(Engine::Color)> setter, Engine::Color end, float duration);
// A plain float from `from` to `to`, handed to `onUpdate` every frame.
Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);

// Kills every tween (not inside a sequence) associated with `target`; with `complete`, each is
// completed first. Returns how many were killed. A tween whose transform or material (or
// SetTarget's engine object) is gone is associated with nothing: the address is then free for
// another object.
int KillTweensOf(const void* target, bool complete = false);
// Tweens alive in the current world (top-level and inside sequences).
int ActiveCount();

}  // namespace Korvan::Tween
