// Routines and delay timers under a random sequence of starts, nested starts, stops, destruction
// (at the frame's end and at once), deactivation, disabling, timers and their cancelling, between
// frames and from inside resumed routines and timer callbacks, over frames of varying delta and
// time scale. A plain reference keeps every pending wait with the frame it is due in and predicts
// each resume and callback, in order; the scheduler must give exactly those.
//
// The reference's reading of the frame loop: routines resume after Update, in the order they
// suspended; a wait lasts at least until the next frame; a wait in seconds is over in the first
// later frame whose clock (scaled for Seconds, real for RealSeconds) has reached the target, within
// a microsecond; Until asks its predicate once per later frame. A routine ends when stopped (one
// that stops itself at its next suspension), when its entity is deactivated, or when its host is
// destroyed: at once for DestroyImmediate, at the frame's end for Destroy, so it still resumes
// within that frame. What DestroyImmediate takes out of the destroy queue but that lies in a tree
// still pending (a host destroyed before its entity) loses its routines now and goes with that tree
// at the frame's end: until then it takes its timers' calls. Disabling the host leaves its routines
// running. A timer whose receiver is gone fires without calling it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "essential/DelayTimer.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using namespace Korvan::Essential;

// Named, so that a unity build that joins this file with the other timer tests keeps the types apart.
namespace routine_model {
namespace {

class Harness;

class Owner : public Behaviour {
public:
    Harness* harness = nullptr;
    void OnTimer(int id);
    void Update() override;
};

enum class WaitKind { NextFrame, Seconds, RealSeconds, UntilFrame };
constexpr const char* c_WaitNames[] = {"NextFrame", "Seconds", "RealSeconds", "UntilFrame"};

// What a routine or timer waits for in the reference.
struct Pending {
    WaitKind kind = WaitKind::NextFrame;
    int since = 0;       // frame of suspension
    double target = 0;   // clock target, or the frame for UntilFrame
    uint64_t seq = 0;    // order of suspension
};

struct WaitPlan {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0;
    int untilFrame = 0;
};

struct ModelEntity {
    Entity* entity = nullptr;
    int parent = -1;
    bool activeSelf = true;
    bool pending = false;  // destroyed at the frame's end, with its own tree or an ancestor's
    bool queued = false;   // destroyed itself, not only with an ancestor
    bool gone = false;
};

struct ModelOwner {
    Owner* owner = nullptr;
    int entity = 0;
    bool pending = false;  // destroyed itself, waiting in the destroy queue
    bool flushed = false;  // through the flush, but goes with its entity's tree
    bool gone = false;
};

struct ModelRoutine {
    bool timer = false;
    bool repeat = false;
    float interval = 0;
    int owner = -1;  // the host for a routine, the receiver for a timer
    RoutineHandle handle;
    Ref<DelayTimer> timerRef;
    bool live = false;
    bool running = false;
    bool stoppedRunning = false;  // stopped while running: ends at its next suspension
    bool waiting = false;
    int waitsLeft = 0;
    Pending wait;
};

Routine Script(Harness* h, int id);

class Harness {
public:
    Harness(World& world, uint32_t seed) : m_World(world), m_Seed(seed), m_Rng(seed) {}

    void Run(int frames) {
        for (int i = 0; i < 5; ++i) NewEntity();
        for (int f = 0; f < frames && m_Failure.empty(); ++f) {
            int ops = Pick(5);
            for (int i = 0; i < ops && m_Failure.empty(); ++i) Act(-1);
            if (m_Failure.empty()) Frame();
            if (CountLiveEntities() < 4) NewEntity();
        }
        if (!m_Failure.empty()) ADD_FAILURE() << m_Failure;
    }
    size_t Records() const { return m_Records; }

    // Owners act in their Update too, before the frame's routines resume.
    void Updated() {
        if (m_Failure.empty() && Pick(10) == 0) Act(-1);
    }

    // Called by a routine before each wait: what it waits for next, or false to end.
    bool NextWait(int id, WaitPlan& out) {
        ModelRoutine& r = m_Routines[id];
        if (!r.live) return false;
        r.running = false;
        if (r.stoppedRunning || r.waitsLeft <= 0) {
            End(id);
            return false;
        }
        --r.waitsLeft;
        static constexpr float c_Seconds[] = {0.0f, 0.001f, 1.0f / 60.0f, 0.05f, 0.1f, 0.25f, 0.5f};
        out.kind = static_cast<WaitKind>(Pick(4));
        out.seconds = Pick(3) == 0 ? std::uniform_real_distribution<float>(0.0f, 0.6f)(m_Rng) : c_Seconds[Pick(7)];
        out.untilFrame = m_Frame + Pick(4);
        Suspend(r, out.kind, out.seconds, m_Frame);
        if (out.kind == WaitKind::UntilFrame) r.wait.target = out.untilFrame;
        return true;
    }

    // Called by a routine after each wait, and by each timer callback that reaches its receiver.
    void Resumed(int id) {
        if (!m_Failure.empty()) return;
        Check(id);
        if (!m_Failure.empty()) return;
        ++m_Records;
        m_Routines[id].running = true;
        int ops = Pick(3);
        for (int i = 0; i < ops && m_Failure.empty(); ++i) Act(id);
        if (m_Routines[id].timer) AfterTimerCallback(id);
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_Rng); }

    void Fail(const std::string& what, int id) {
        if (!m_Failure.empty()) return;
        std::ostringstream s;
        s << "seed " << m_Seed << ", frame " << m_Frame << ", ";
        if (id >= 0) s << (m_Routines[id].timer ? "timer " : "routine ") << id << ": ";
        s << what;
        if (id >= 0 && m_Routines[id].waiting) {
            const Pending& w = m_Routines[id].wait;
            s << " (it waits: " << c_WaitNames[static_cast<int>(w.kind)] << " since frame " << w.since << ", target " << w.target << ")";
        }
        s << "; clock " << m_World.GetTime().time << " s, real " << m_World.GetTime().unscaledTime << " s";
        m_Failure = s.str();
    }

    // --- The reference's clock and waits ---------------------------------------------------------

    void Suspend(ModelRoutine& r, WaitKind kind, float seconds, int frame) {
        r.waiting = true;
        r.wait.kind = kind;
        r.wait.since = frame;
        r.wait.seq = m_NextSeq++;
        double s = std::max(0.0, static_cast<double>(seconds));
        r.wait.target = kind == WaitKind::Seconds ? s + m_Time : kind == WaitKind::RealSeconds ? s + m_Unscaled : 0;
    }

    bool Due(const ModelRoutine& r) const {
        if (!r.live || !r.waiting || r.wait.since >= m_Frame) return false;
        switch (r.wait.kind) {
            case WaitKind::NextFrame: return true;
            case WaitKind::Seconds: return r.wait.target <= m_Time + 1e-6;
            case WaitKind::RealSeconds: return r.wait.target <= m_Unscaled + 1e-6;
            case WaitKind::UntilFrame: return m_Frame >= r.wait.target;
        }
        return false;
    }

    void End(int id) {
        ModelRoutine& r = m_Routines[id];
        r.live = false;
        r.waiting = false;
        r.running = false;
    }

    // Stops a routine or timer as Stop does: one that runs now ends at its next suspension.
    void Stop(int id) {
        ModelRoutine& r = m_Routines[id];
        if (!r.live) return;
        if (r.running) {
            r.stoppedRunning = true;
            r.waiting = false;
        } else {
            End(id);
        }
    }

    void StopAllOf(int owner) {
        for (size_t i = 0; i < m_Routines.size(); ++i)
            if (!m_Routines[i].timer && m_Routines[i].owner == owner) Stop(static_cast<int>(i));
    }

    // The next entry of this frame's snapshot that still waits; timers whose receiver is gone fire
    // on the way without a record.
    int NextDue() {
        while (!m_Snapshot.empty()) {
            auto [id, seq] = m_Snapshot.front();
            m_Snapshot.pop_front();
            ModelRoutine& r = m_Routines[id];
            if (!r.live || !r.waiting || r.stoppedRunning || r.wait.seq != seq) continue;
            r.waiting = false;
            if (r.timer && m_Owners[r.owner].gone) {
                r.running = true;
                AfterTimerCallback(id);
                continue;
            }
            return id;
        }
        return -1;
    }

    void Check(int id) {
        if (m_Immediate == id) {
            m_Immediate = -1;
            if (Time::frameCount() != m_Frame) Fail("called back in frame " + std::to_string(Time::frameCount()), id);
            return;
        }
        if (!m_InFrame || Time::frameCount() != m_Frame) {
            Fail("resumed outside the frame loop or in frame " + std::to_string(Time::frameCount()), id);
            return;
        }
        int expected = NextDue();
        if (expected != id) {
            std::string what = "resumed";
            if (expected >= 0) {
                const Pending& w = m_Routines[expected].wait;
                what += "; expected " + std::string(m_Routines[expected].timer ? "timer " : "routine ") + std::to_string(expected) +
                        " (" + c_WaitNames[static_cast<int>(w.kind)] + " since frame " + std::to_string(w.since) + ")";
            } else {
                what += "; expected nothing more this frame";
            }
            Fail(what, id);
        }
    }

    void AfterTimerCallback(int id) {
        ModelRoutine& r = m_Routines[id];
        r.running = false;
        if (!r.live) return;
        if (r.repeat && !r.stoppedRunning) {
            Suspend(r, WaitKind::Seconds, r.interval, m_Frame);
        } else {
            End(id);
        }
    }

    void Frame() {
        static constexpr float c_Deltas[] = {0.0f, 0.001f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 0.5f};
        float real = c_Deltas[Pick(7)];
        // The clock as World::Step advances it.
        float dt = std::min(real, m_World.GetTime().maximumDeltaTime);
        m_Unscaled += dt;
        float scaled = dt * m_TimeScale;
        m_Time += scaled;
        ++m_Frame;
        std::vector<std::pair<uint64_t, int>> due;
        for (size_t i = 0; i < m_Routines.size(); ++i)
            if (Due(m_Routines[i])) due.emplace_back(m_Routines[i].wait.seq, static_cast<int>(i));
        std::sort(due.begin(), due.end());
        m_Snapshot.clear();
        for (auto& [seq, id] : due) m_Snapshot.emplace_back(id, seq);

        m_InFrame = true;
        m_World.Step(real);
        m_InFrame = false;
        if (!m_Failure.empty()) return;
        if (int missed = NextDue(); missed >= 0) {
            const Pending& w = m_Routines[missed].wait;
            Fail(std::string("never resumed (") + c_WaitNames[static_cast<int>(w.kind)] + " since frame " + std::to_string(w.since) +
                     ")",
                 missed);
            return;
        }
        // The frame's end: what was destroyed goes, and its routines with it.
        for (size_t i = 0; i < m_Entities.size(); ++i)
            if (m_Entities[i].pending) {
                m_Entities[i].pending = false;
                m_Entities[i].queued = false;
                m_Entities[i].gone = true;
            }
        for (size_t i = 0; i < m_Owners.size(); ++i) {
            ModelOwner& o = m_Owners[i];
            if (!o.gone && (o.pending || o.flushed || m_Entities[o.entity].gone)) Gone(static_cast<int>(i));
        }
        Compare();
    }

    void Gone(int owner) {
        m_Owners[owner].gone = true;
        m_Owners[owner].pending = false;
        StopAllOf(owner);
    }

    // DestroyImmediate of an entity (or of an owner): what of the destroy queue lies in it goes
    // through the flush now, and its routines end; each such root is freed now unless it lies in
    // a pending tree that does not go now, which takes it at the frame's end.
    void DestroyImmediate(int entity, int owner) {
        std::vector<int> roots, owners;
        for (size_t i = 0; i < m_Entities.size(); ++i)
            if (entity >= 0 && !m_Entities[i].gone && m_Entities[i].queued && InTree(static_cast<int>(i), entity))
                roots.push_back(static_cast<int>(i));
        for (size_t i = 0; i < m_Owners.size(); ++i) {
            const ModelOwner& o = m_Owners[i];
            if (!o.gone && o.pending && (entity >= 0 ? InTree(o.entity, entity) : static_cast<int>(i) == owner))
                owners.push_back(static_cast<int>(i));
        }
        for (int r : roots) {
            m_Entities[r].queued = false;
            for (size_t i = 0; i < m_Owners.size(); ++i)
                if (!m_Owners[i].gone && InTree(m_Owners[i].entity, r)) StopAllOf(static_cast<int>(i));
        }
        for (int o : owners) StopAllOf(o);
        for (int r : roots) {
            int parent = m_Entities[r].parent;
            if (parent >= 0 && m_Entities[parent].pending) continue;
            for (size_t i = 0; i < m_Entities.size(); ++i)
                if (InTree(static_cast<int>(i), r)) m_Entities[i].gone = true;
        }
        for (size_t i = 0; i < m_Owners.size(); ++i)
            if (!m_Owners[i].gone && m_Entities[m_Owners[i].entity].gone) Gone(static_cast<int>(i));
        for (int o : owners) {
            m_Owners[o].pending = false;
            if (!m_Owners[o].gone && !m_Entities[m_Owners[o].entity].pending) Gone(o);
            else if (!m_Owners[o].gone) m_Owners[o].flushed = true;
        }
    }

    // Between frames the scheduler runs exactly the routines the reference believes live.
    void Compare() {
        size_t live = 0;
        for (size_t i = 0; i < m_Routines.size() && m_Failure.empty(); ++i) {
            ModelRoutine& r = m_Routines[i];
            if (r.live) ++live;
            if (r.timer) {
                if (static_cast<bool>(r.timerRef) != r.live)
                    Fail(r.live ? "timer's handle tests false while it waits" : "timer's handle still tests true", static_cast<int>(i));
            } else if (m_World.GetScheduler().IsRunning(r.handle) != r.live) {
                Fail(r.live ? "not running any more" : "still running", static_cast<int>(i));
            }
        }
        if (m_Failure.empty() && m_World.GetScheduler().RunningCount() != live)
            Fail("the scheduler runs " + std::to_string(m_World.GetScheduler().RunningCount()) + " routines, the reference " +
                     std::to_string(live),
                 -1);
    }

    // --- Random operations -----------------------------------------------------------------------

    bool ActiveInHierarchy(int entity) const {
        for (int e = entity; e >= 0; e = m_Entities[e].parent)
            if (!m_Entities[e].activeSelf) return false;
        return true;
    }
    bool InTree(int entity, int root) const {
        for (int e = entity; e >= 0; e = m_Entities[e].parent)
            if (e == root) return true;
        return false;
    }
    int CountLiveEntities() const {
        int n = 0;
        for (auto& e : m_Entities) n += !e.gone && !e.pending;
        return n;
    }
    int RandomLive(int count, auto&& live) {
        std::vector<int> pool;
        for (int i = 0; i < count; ++i)
            if (live(i)) pool.push_back(i);
        return pool.empty() ? -1 : pool[Pick(static_cast<int>(pool.size()))];
    }
    int RandomOwner() {
        return RandomLive(static_cast<int>(m_Owners.size()), [&](int i) { return !m_Owners[i].gone; });
    }
    int RandomEntity() {
        return RandomLive(static_cast<int>(m_Entities.size()), [&](int i) { return !m_Entities[i].gone; });
    }
    int RandomRoutine(bool timer) {
        return RandomLive(static_cast<int>(m_Routines.size()),
                          [&](int i) { return m_Routines[i].timer == timer && (m_Routines[i].live || Pick(8) == 0); });
    }

    void NewEntity() {
        int parent = Pick(2) == 0 ? RandomLive(static_cast<int>(m_Entities.size()),
                                               [&](int i) { return !m_Entities[i].gone && !m_Entities[i].pending; })
                                  : -1;
        ModelEntity e;
        e.entity = Entity::Create("e" + std::to_string(m_Entities.size()),
                                  parent >= 0 ? &m_Entities[parent].entity->GetTransform() : nullptr);
        e.parent = parent;
        m_Entities.push_back(e);
        int owners = 1 + Pick(2);
        for (int i = 0; i < owners; ++i) AddOwner(static_cast<int>(m_Entities.size()) - 1);
    }
    void AddOwner(int entity) {
        ModelOwner o;
        o.owner = m_Entities[entity].entity->AddComponent<Owner>();
        o.owner->harness = this;
        o.entity = entity;
        m_Owners.push_back(o);
    }

    void StartRoutine(int owner) {
        int id = static_cast<int>(m_Routines.size());
        ModelRoutine r;
        r.owner = owner;
        r.waitsLeft = 1 + Pick(8);
        bool refused = !ActiveInHierarchy(m_Owners[owner].entity);
        r.live = !refused;
        r.running = !refused;
        m_Routines.push_back(r);
        RoutineHandle h = m_Owners[owner].owner->StartRoutine(Script(this, id));
        m_Routines[id].handle = h;
        m_Routines[id].running = false;
        if (static_cast<bool>(h) != m_Routines[id].live) Fail(refused ? "started on an inactive entity" : "refused", id);
    }

    void StartTimer(int receiver) {
        static constexpr float c_Intervals[] = {0.0f, 0.001f, 1.0f / 60.0f, 0.05f, 0.1f, 0.3f};
        int id = static_cast<int>(m_Routines.size());
        ModelRoutine r;
        r.timer = true;
        r.repeat = Pick(3) == 0;
        r.interval = Pick(3) == 0 ? std::uniform_real_distribution<float>(0.0f, 0.5f)(m_Rng) : c_Intervals[Pick(6)];
        r.owner = receiver;
        r.live = r.interval > 0;
        m_Routines.push_back(r);
        ModelRoutine& m = m_Routines[id];
        if (m.live) Suspend(m, WaitKind::Seconds, m.interval, m_Frame);
        else m_Immediate = id;  // called back inside Create
        Owner* o = m_Owners[receiver].owner;
        Ref<DelayTimer> t;
        if (m.repeat) {
            Harness* self = this;
            t = RepeatTimer::Create(m.interval, Callback<>::FromFunction([self, id] { self->Resumed(id); }, o));
        } else {
            t = DelayTimer::Create(m.interval, Callback<int>(o, &Owner::OnTimer), id);
        }
        m_Routines[id].timerRef = t;
        if (m_Immediate == id) Fail("a zero interval did not call back inside Create", id);
        m_Immediate = -1;
    }

    void Act(int self) {
        switch (Pick(15)) {
            case 0:
            case 1:
            case 2:
            case 13:
            case 14:
                if (int o = RandomOwner(); o >= 0) StartRoutine(o);
                break;
            case 3:
                if (int r = RandomRoutine(false); r >= 0) {
                    if (self >= 0 && Pick(3) == 0 && !m_Routines[self].timer) r = self;
                    RoutineHandle h = m_Routines[r].handle;
                    if (!m_Owners[m_Routines[r].owner].gone) {
                        Stop(r);
                        m_Owners[m_Routines[r].owner].owner->StopRoutine(h);
                    }
                }
                break;
            case 4:
                if (int o = RandomOwner(); o >= 0) {
                    StopAllOf(o);
                    m_Owners[o].owner->StopAllRoutines();
                }
                break;
            case 5:
                if (int o = RandomOwner(); o >= 0) {
                    bool now = Pick(4) == 0;
                    if (!m_Owners[o].pending && !m_Entities[m_Owners[o].entity].pending) m_Owners[o].pending = true;
                    if (now) {
                        DestroyImmediate(-1, o);
                        m_World.DestroyImmediate(m_Owners[o].owner);
                    } else {
                        m_World.Destroy(m_Owners[o].owner);
                    }
                }
                break;
            case 6:
                if (int e = RandomEntity(); e >= 0) {
                    bool now = Pick(4) == 0;
                    if (!m_Entities[e].pending) {
                        m_Entities[e].queued = true;
                        for (size_t i = 0; i < m_Entities.size(); ++i)
                            if (!m_Entities[i].gone && InTree(static_cast<int>(i), e)) m_Entities[i].pending = true;
                    }
                    if (now) {
                        DestroyImmediate(e, -1);
                        m_World.DestroyImmediate(m_Entities[e].entity);
                    } else {
                        m_World.Destroy(m_Entities[e].entity);
                    }
                }
                break;
            case 7:
                if (int e = RandomEntity(); e >= 0) {
                    bool active = !m_Entities[e].activeSelf;
                    if (!active && ActiveInHierarchy(e))
                        for (size_t i = 0; i < m_Owners.size(); ++i)
                            if (!m_Owners[i].gone && InTree(m_Owners[i].entity, e)) StopAllOf(static_cast<int>(i));
                    m_Entities[e].activeSelf = active;
                    m_Entities[e].entity->SetActive(active);
                }
                break;
            case 8:
                if (int o = RandomOwner(); o >= 0) m_Owners[o].owner->SetEnabled(!m_Owners[o].owner->Enabled());
                break;
            case 9:
            case 10:
                if (int o = RandomOwner(); o >= 0) StartTimer(o);
                break;
            case 11:
                if (int r = RandomRoutine(true); r >= 0 && m_Routines[r].timerRef) {
                    Stop(r);
                    m_Routines[r].timerRef->Stop();
                }
                break;
            case 12: {
                // Takes effect from the next frame on, also when set inside one.
                static constexpr float c_Scales[] = {0.0f, 0.5f, 1.0f, 2.0f};
                m_TimeScale = c_Scales[Pick(4)];
                Time::SetTimeScale(m_TimeScale);
                break;
            }
        }
    }

    World& m_World;
    uint32_t m_Seed;
    std::mt19937 m_Rng;
    std::string m_Failure;
    std::vector<ModelEntity> m_Entities;
    std::vector<ModelOwner> m_Owners;
    std::vector<ModelRoutine> m_Routines;  // routines and timers, by id
    std::deque<std::pair<int, uint64_t>> m_Snapshot;  // due this frame: id and the wait's order
    int m_Immediate = -1;                              // the timer expected to call back inside Create
    bool m_InFrame = false;
    int m_Frame = 0;
    double m_Time = 0;
    double m_Unscaled = 0;
    float m_TimeScale = 1;
    uint64_t m_NextSeq = 1;
    size_t m_Records = 0;
};

void Owner::OnTimer(int id) { harness->Resumed(id); }
void Owner::Update() { harness->Updated(); }

Routine Script(Harness* h, int id) {
    // A free function rather than a member of its host: a host destroyed at once while the routine
    // runs must not be read on the way to its next suspension.
    WaitPlan w;
    while (h->NextWait(id, w)) {
        switch (w.kind) {
            case WaitKind::NextFrame: co_await NextFrame{}; break;
            case WaitKind::Seconds: co_await Seconds{w.seconds}; break;
            case WaitKind::RealSeconds: co_await RealSeconds{w.seconds}; break;
            case WaitKind::UntilFrame: co_await Until{[until = w.untilFrame] { return Time::frameCount() >= until; }}; break;
        }
        h->Resumed(id);
    }
}

class RoutineTimerModelTest : public Korvan::Testing::TestWorld, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RoutineTimerModelTest, ResumesAndCallbacksComeInTheFramesAndOrderTheReferencePredicts) {
    Harness harness(World(), GetParam());
    harness.Run(400);

    EXPECT_GT(harness.Records(), 100u) << "the sequence exercises resumes";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoutineTimerModelTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
}  // namespace routine_model
