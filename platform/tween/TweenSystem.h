#pragma once
// The pool and the per-frame update of every tween of a world. Internal to the library: game
// code uses Tween.h.
//
// Records live in fixed-size chunks that never move, so a callback may create or kill tweens
// while the update walks them. A record is indexed by a slot number; a handle also carries the
// record's generation, unique across the process, so a stale handle never reaches a reused slot.
// Killed records are reclaimed after the update pass, outside every callback; until then a
// killed record keeps its slot (without its Alive flag).
//
// The update walks three parallel arrays: the 64-byte Core (timeline and values), the Setter
// (what a value tween writes through) and, for everything else, the Binding.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine/DueHeap.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TransformWatch.h"
#include "platform/engine/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Shake.h"
#include "platform/tween/TweenHandle.h"

namespace Korvan::Engine {
class Focus;
}

namespace Korvan::Tween {

// What a tween drives. Each value kind has its read, interpolation and write in c_ValueKinds
// (ValueKind.h), in this order.
enum class Plug : uint8_t {
    Sequence,
    Callback,  // a callback inside a sequence
    FloatFn,
    Vector2Fn,
    Vector3Fn,
    QuaternionFn,
    ColorFn,
    FloatValue,  // Value(): a float with a fixed start, handed to a function
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    LocalRotation,
    LocalRotationAdd,
    LocalScale,
    MaterialFloat,
    MaterialColor,
    MaterialOffset,
    ShakePosition,
    ShakeScale,
    ShakeRotation,
    Count  // not a kind: the number of kinds
};
inline bool IsMaterialPlug(Plug p) { return p >= Plug::MaterialFloat && p <= Plug::MaterialOffset; }

class TweenSystem final : public Engine::WorldSystem {
public:
    static constexpr uint32_t c_None = 0xFFFFFFFFu;

    enum Flag : uint16_t {
        FAlive = 1 << 0,
        FPlaying = 1 << 1,
        FStarted = 1 << 2,   // start value captured
        FComplete = 1 << 3,
        FAutoKill = 1 << 4,
        FNested = 1 << 5,    // inside a sequence
        FFromSet = 1 << 6,   // the start value is fixed (From, Value)
        FLinked = 1 << 7,    // killed when the linked engine object is gone
        FSnapping = 1 << 8,
        FFarAnchored = 1 << 9,  // waits while its anchor is far from the focus
        FOwesWrite = 1 << 10,   // waited: the target does not show the current value yet
        FAsleep = 1 << 11,      // far and endless: off the per-frame list until a sleeper check wakes it
        FOffList = 1 << 12,     // paused or complete: off the per-frame list until it plays
        FTurnsAnchor = 1 << 13, // far-anchored, and a turn (rotation kind) of its anchor itself
    };

    // Timeline and values: what the update reads for every tween each frame (one cache line).
    struct alignas(64) Core {
        uint16_t flags = 0;
        Plug plug = Plug::FloatFn;
        uint8_t ease = 0;  // an Ease (stored in a byte to keep the record one cache line)
        LoopType loopType = LoopType::Restart;
        int32_t loops = 1;  // -1: endless
        int32_t completedLoops = 0;
        float delay = 0, delayElapsed = 0;
        float duration = 0, position = 0;  // position within the current loop
        float from[4] = {}, to[4] = {};
    };
    static_assert(sizeof(Core) == 64);

    using Setter = std::variant<std::monostate, std::function<void(float)>, std::function<void(Engine::Vector2)>,
                                std::function<void(Engine::Vector3)>, std::function<void(Engine::Quaternion)>,
                                std::function<void(Engine::Color)>>;
    using Getter = std::variant<std::monostate, std::function<float()>, std::function<Engine::Vector2()>, std::function<Engine::Vector3()>,
                                std::function<Engine::Quaternion()>, std::function<Engine::Color()>>;

    // A material a tween drives, held weakly, and its address. The writes call back nothing that
    // could let it go, so while it lives an expiry check (a load) does for them where locking
    // would count a shared reference up and down.
    struct WeakMaterial {
        std::weak_ptr<Engine::Material> owner;
        Engine::Material* target = nullptr;
        // Where the float property a MaterialFloat tween writes sits in `target`, found by its
        // first write.
        mutable Engine::Material::FloatSlot floatSlot;
        WeakMaterial& operator=(const std::shared_ptr<Engine::Material>& m) {
            owner = m;
            target = m.get();
            floatSlot = {};
            return *this;
        }
        bool expired() const { return owner.expired(); }
        Engine::Material* Live() const { return owner.expired() ? nullptr : target; }
    };

    // What the tween reads from and writes to (but a value tween's setter), and its callbacks.
    struct Binding {
        Getter getter;
        Engine::Ref<Engine::Transform> transform;
        WeakMaterial material;
        std::string property;
        int index = 0;  // axis of an axis move, texture of a material offset
        const void* target = nullptr;
        bool targetBound = false;  // `target` is the transform or material above (not one SetTarget gave)
        Engine::RefBase link;
        std::function<void()> onComplete;  // a sequence callback keeps its action here
        std::function<void()> onKill;
        ShakePath shake;
        // (rotate by) Quaternion::Euler's turn about y, then x, for the angles in turnAngles (as
        // bits): a spin about z alone asks for the same one every frame.
        Engine::Quaternion turnYX;
        uint32_t turnAngles[2] = {};
        bool turnKnown = false;
        // Sequence tree: children sorted by start time.
        uint32_t parent = c_None, first = c_None, last = c_None, prev = c_None, next = c_None;
        float seqStart = 0;  // start within the parent
        float seqLocal = 0;  // last time within this child that the parent applied
        float lastJoin = 0;  // (sequence) start of the item added last
        float lastTau = 0;   // (sequence) last timeline position rendered
        bool fired = false;  // (callback) already run in this pass over the timeline
        // Far anchor: the sphere that decides whether the tween may wait, and the last answer,
        // which stands while the anchor's origin stays where it was (its pose, or a turn of it
        // that keeps the origin) and the focus moved less than the gap: a "far" answer while
        // Travel is below farUntil, a "near" one while it is below nearUntil (see Engine::Focus).
        Engine::Ref<Engine::Transform> farAnchor;
        float farReach = 0;
        uint64_t farPose = 0;
        uint64_t farEpoch = 0;
        double farUntil = -1;
        double nearUntil = -1;
        Engine::Vector3 farCentre;
    };

    TweenSystem();
    ~TweenSystem() override;

    // The current world's system, made on first use; throws when there is no world.
    static TweenSystem& Get();
    // The current world's system, or null (never makes one).
    static TweenSystem* Find();

    void LateStep() override;
    void OnEntityDeactivated(Engine::Entity& entity) override;
    void OnComponentRemoved(Engine::Component& component) override;
    // Advances every playing tween by `dt` seconds. LateStep passes the game's scaled delta time
    // multiplied by the global time scale.
    void Update(float dt);

    // --- Used by the public API ------------------------------------------------------------
    uint32_t Create(Plug plug, float duration);
    Tween HandleOf(uint32_t index) const { return Tween(index, m_Generations[index]); }
    Sequence SequenceOf(uint32_t index) const { return Sequence(index, m_Generations[index]); }
    // Slot of a live handle, or c_None.
    uint32_t Resolve(const Tween& t) const;
    Core& CoreAt(uint32_t i) { return m_Cores[i >> c_ChunkBits][i & c_ChunkMask]; }
    const Core& CoreAt(uint32_t i) const { return m_Cores[i >> c_ChunkBits][i & c_ChunkMask]; }
    Binding& BindingAt(uint32_t i) { return m_Bindings[i >> c_ChunkBits][i & c_ChunkMask]; }
    const Binding& BindingAt(uint32_t i) const { return m_Bindings[i >> c_ChunkBits][i & c_ChunkMask]; }
    Setter& SetterAt(uint32_t i) { return m_Setters[i >> c_ChunkBits][i & c_ChunkMask]; }
    static bool IsAlive(const Core& c) { return (c.flags & FAlive) != 0; }
    static Ease EaseOf(const Core& c) { return static_cast<Ease>(c.ease); }
    static void SetEase(Core& c, Ease e) { c.ease = static_cast<uint8_t>(e); }

    void Pause(uint32_t i);
    void Play(uint32_t i);
    void Restart(uint32_t i);
    void Goto(uint32_t i, float time, bool andPlay);
    void Complete(uint32_t i);
    void Kill(uint32_t i, bool complete);
    void From(uint32_t i);
    void SetOnComplete(uint32_t i, std::function<void()> fn);
    void SetFarAnchor(uint32_t i, const Engine::Transform& anchor, float reach);
    int KillTweensOf(const void* target, bool complete);
    // The tween's target is still the object it was given. One that is gone leaves its address to
    // whatever is made there next, which is not this tween's target: a paused or completed tween
    // of a destroyed transform is never rendered again, so nothing has ended it yet.
    bool TargetLives(uint32_t i) const;
    // Brings a sleeping tween's time up to date and back into the per-frame list; what every
    // access from outside the update does first. No-op for one that is awake.
    void Wake(uint32_t i);
    int AliveCount() const { return m_AliveCount; }
    // Tweens the next pass advances (alive, playing, not asleep), nested ones counted by their parent.
    int RunningCount() const;

    void SequenceInsert(uint32_t seq, float time, const Tween& child, bool join);
    void SequenceAppendInterval(uint32_t seq, float seconds);
    void SequenceInsertCallback(uint32_t seq, float time, std::function<void()> fn, bool append);

private:
    static constexpr uint32_t c_ChunkBits = 10;
    static constexpr uint32_t c_ChunkSize = 1u << c_ChunkBits;
    static constexpr uint32_t c_ChunkMask = c_ChunkSize - 1;

    void Advance(uint32_t i, float dt);
    void CrossLoopEnd(uint32_t i, float position);
    void Finish(uint32_t i, bool fireInner);
    void KillNow(uint32_t i);
    bool Startup(uint32_t i);
    bool ReadCurrent(uint32_t i, float* out);
    bool Render(uint32_t i, bool fireInner);
    bool RenderLeaf(uint32_t i);
    // RenderLeaf, or for a far-anchored tween whose anchor is far, only the check that its
    // target is still there.
    bool RenderOrWait(uint32_t i);
    // The two above on records already looked up: the pass's walk calls them inline. `within`:
    // the caller knows 0 < position < duration (the walk's tweens inside their loop), so the
    // progress needs neither the zero-duration case nor the ease's clamp.
    bool RenderLeafAt(Core& c, Binding& b, const Setter& set, bool within);
    bool RenderOrWaitAt(uint32_t i, Core& c, Binding& b, bool within);
    bool WaitsFar(Binding& b);
    // WaitsFar's answer asked of the focus again, when the last one no longer stands.
    bool AskFar(Binding& b, const Engine::Transform& anchor, uint64_t pose, double travel);
    // The rest of RenderOrWait for a tween that waits.
    bool Wait(uint32_t i, Core& c, const Binding& b);
    // The linked object, and the transform or material a tween of those writes, are still there.
    static bool WrittenLives(const Core& c, const Binding& b);
    void PayOwedWrite(uint32_t i);
    void RenderSequence(uint32_t i, bool fireInner);
    void SetChildTime(uint32_t child, float tau, bool forward, bool fireInner);
    void RewindChildren(uint32_t seq);
    void CheckOpenSequence(uint32_t seq) const;
    void LinkChild(uint32_t seq, uint32_t child, float start);
    void CallPersistent(std::function<void()>& slot);
    void Compact();
    void Reclaim();
    // Sleepers: a waiting far-anchored tween that loops forever writes nothing and cannot end by
    // itself, so it leaves m_Active; its time is replayed from the passes' dt on waking (the very
    // additions it would have made). A pass looks at a sleeper only when its answer may have
    // changed: its anchor went stale (the transform watch tells), the focus travelled past its
    // gap (m_SleepDue), an entity it refers to (target, anchor, link) is going or one of that
    // entity's components is (the world tells), its material is gone (looked at every pass), or
    // the focus epoch changed (all are looked at).
    struct Sleeper {
        uint32_t slot;
        uint32_t generation;
        bool material;  // its target's life is looked at every pass
        const Engine::Transform* anchor;  // the far anchor; checked through its Ref after a structure change
        const Engine::Transform* watched;  // the anchor it was filed under in m_SleepersByAnchor
        const Engine::Entity* owners[3];   // the entities it was filed under in m_SleepersByEntity
        uint64_t pose;
        uint64_t epoch;
        double until;
        uint64_t since;  // first pass it slept through
    };
    void Sleep(uint32_t i);
    void WakeSleepers();
    bool SleeperStays(Sleeper& s) const;
    // Looks at m_Sleepers[n] as a pass must: wakes it (leaving it off the list, its slot on
    // `woken`) or keeps it with its anchor watched again.
    void CheckSleeper(size_t n, std::vector<uint32_t>& woken);
    void SleepersOf(const Engine::Entity& entity);
    void DropSleeper(size_t n);
    void CatchUp(uint32_t i, uint64_t since, uint64_t end);
    void TrimPassLog();
    // Puts a tween back into m_Active at its creation place; false when it is there already.
    // `walked`: the pass under way has gone past that place.
    bool Relist(uint32_t i, bool& walked);
    void Unpause(uint32_t i);
    void DropPaused(uint32_t i);

    std::vector<std::unique_ptr<Core[]>> m_Cores;
    std::vector<std::unique_ptr<Binding[]>> m_Bindings;
    std::vector<std::unique_ptr<Setter[]>> m_Setters;
    std::vector<uint32_t> m_Generations;  // per slot; 0 once killed
    uint32_t m_Used = 0;                // slots ever handed out
    std::vector<uint32_t> m_Free;       // reclaimed slots
    std::vector<uint32_t> m_Pending;    // killed, waiting for the end of the pass
    std::vector<uint32_t> m_Reclaiming;
    std::vector<uint32_t> m_Active;     // top-level tweens in creation order (may hold dead ones)
    bool m_Dirty = false;               // m_Active holds dead, nested, sleeping or paused entries
    Engine::Focus* m_Focus = nullptr;   // this pass's, when some tween is far-anchored
    Engine::Focus* m_WorldFocus = nullptr;  // the world's, looked up once (it lives as long as the world)
    int m_FarAnchored = 0;              // live far-anchored tweens: the focus is refreshed for them
    int m_AliveCount = 0;
    std::vector<uint32_t> m_Order;      // per slot: its generation when made (creation order, never cleared)
    std::vector<Sleeper> m_Sleepers;
    std::vector<uint32_t> m_Paused;     // top-level tweens taken off m_Active while not playing (any order)
    std::vector<float> m_PassDt;        // dt of each pass from m_PassLogBase on, while some tween sleeps
    uint64_t m_PassLogBase = 0;
    uint64_t m_Passes = 0;              // passes begun (dt > 0)
    uint64_t m_SleepEpoch = 0;          // the focus epoch at the last look at every sleeper
    std::vector<uint32_t> m_SleeperAt;  // per slot: its place in m_Sleepers, or c_None
    // Sleepers on a material with a copy of its handle, side by side: looking whether each is
    // gone costs one read per pass.
    struct MaterialSleeper {
        uint32_t slot;
        std::weak_ptr<Engine::Material> material;
    };
    std::vector<MaterialSleeper> m_MaterialSleepers;
    std::unordered_multimap<const Engine::Transform*, uint32_t> m_SleepersByAnchor;  // slots
    std::unordered_multimap<const Engine::Entity*, uint32_t> m_SleepersByEntity;     // slots
    std::vector<uint32_t> m_SleepersGoing;  // slots whose entities the world is destroying or deactivating
    Engine::DueHeap m_SleepDue;  // slots and generations of sleepers, by the focus travel they wait for
    Engine::TransformWatch* m_Watch = nullptr;
    Engine::TransformWatch::Listener m_Listener = 0;
    std::vector<const Engine::Transform*> m_StaleAnchors;
    std::vector<uint32_t> m_SleepCheck;  // this pass's sleepers to look at, by slot
    bool m_InPass = false;
    size_t m_LoopNext = 0, m_LoopEnd = 0;  // the pass's walk of m_Active: next entry and end
};

}  // namespace Korvan::Tween
