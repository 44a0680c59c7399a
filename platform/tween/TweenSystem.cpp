#include "platform/tween/TweenSystem.h"

#include <atomic>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Focus.h"
#include "platform/engine/Time.h"
#include "platform/tween/EaseCurves.h"
#include "platform/tween/TimeScale.h"
#include "platform/tween/ValueKind.h"

namespace Korvan::Tween {
namespace {
constexpr uint16_t c_RunMask = TweenSystem::FAlive | TweenSystem::FPlaying | TweenSystem::FNested | TweenSystem::FComplete;
constexpr uint16_t c_RunBits = TweenSystem::FAlive | TweenSystem::FPlaying;

// Generations are unique across the process, so a handle from another world never matches.
std::atomic<uint32_t> s_LastGeneration{0};
uint32_t NextGeneration() {
    uint32_t g = s_LastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
    return g != 0 ? g : s_LastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
}


float Mix1(const TweenSystem::Core& c, float s) { return Mix(c.from[0], c.to[0], s); }

// A leaf's eased progress at its position: `e` within the loop, and `s`, which adds the loops
// done for an incremental loop. The curves inline (EaseCurves.h): no call per tween. `within`:
// the caller knows 0 < position < duration, so position / duration is in [0, 1] (a quotient
// below 1 rounds to 1 at most), and so is 1 minus it: neither the zero-duration case nor the
// ease's clamp is needed.
struct Progress {
    float e, s;
};
[[gnu::always_inline]] inline Progress EasedProgress(const TweenSystem::Core& c, Ease ease, bool within) {
    float p = within || c.duration > 0.0f ? c.position / c.duration : 1.0f;
    if (c.loopType == LoopType::Yoyo && (c.completedLoops & 1)) p = 1.0f - p;
    const float e = within ? detail::EaseCurveWithin(ease, p) : detail::EaseCurve(ease, p);
    return {e, c.loopType == LoopType::Incremental ? static_cast<float>(c.completedLoops) + e : e};
}

void Guard(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}
}  // namespace

TweenSystem::TweenSystem() {
    m_Active.reserve(c_ChunkSize);
    m_Pending.reserve(c_ChunkSize);
    m_Reclaiming.reserve(c_ChunkSize);
    m_Free.reserve(c_ChunkSize);
}

TweenSystem::~TweenSystem() = default;

// A world finds its systems by a per-type slot, so no cache is needed here.
TweenSystem* TweenSystem::Find() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->FindSystem<TweenSystem>() : nullptr;
}

TweenSystem& TweenSystem::Get() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) throw Exception("Tweens need a running world: none exists");
    return world->System<TweenSystem>();
}

void TweenSystem::LateStep() { Update(Engine::Time::deltaTime() * TimeScale()); }

void TweenSystem::Update(float dt) {
    Compact();
    if (!m_Pending.empty()) Reclaim();  // the test inline: most passes kill nothing
    if (dt > 0.0f) {
        m_Focus = nullptr;
        if (m_FarAnchored > 0) {
            if (!m_WorldFocus) m_WorldFocus = &Engine::Focus::Of(GetWorld());
            m_Focus = m_WorldFocus;
            m_Focus->Refresh();
        }
        ++m_Passes;
        m_InPass = true;
        m_LoopNext = 0;
        // Tweens made during the pass start with the next one.
        m_LoopEnd = m_Active.size();
        if (!m_Sleepers.empty()) {
            m_PassDt.push_back(dt);
            WakeSleepers();
        }
        while (m_LoopNext < m_LoopEnd) {
            const uint32_t i = m_Active[m_LoopNext++];
            Core& c = CoreAt(i);
            if ((c.flags & c_RunMask) != c_RunBits) continue;
            // The common case inline, Advance's steps for it without its calls: a started tween
            // inside a loop, past its delay. A position is never below zero and dt is above it, so
            // past the test 0 < position < duration.
            const float position = c.position + dt;
            if (!(c.flags & FStarted) || !(c.delayElapsed >= c.delay) || !(position < c.duration)) {
                Advance(i, dt);
                continue;
            }
            c.position = position;
            if ((c.plug != Plug::FloatFn && c.plug != Plug::FloatValue) || (c.flags & FLinked)) {
                if (!(c.plug == Plug::Sequence ? Render(i, true) : RenderOrWaitAt(i, c, BindingAt(i), true))) KillNow(i);
                continue;
            }
            // A float through a function: RenderLeaf's steps with no binding to look at.
            auto& set = *std::get_if<std::function<void(float)>>(&SetterAt(i));  // before the call, which hides the loads
            const float s = EasedProgress(c, EaseOf(c), true).s;
            try {
                set(Mix1(c, s));
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
                KillNow(i);
            }
        }
        m_InPass = false;
        TrimPassLog();
    }
    Compact();
    if (!m_Pending.empty()) Reclaim();
}

// --- Sleepers ------------------------------------------------------------------------------------

void TweenSystem::Sleep(uint32_t i) {
    Core& c = CoreAt(i);
    const Binding& b = BindingAt(i);
    if (!m_Watch) {
        m_Watch = &Engine::TransformWatch::Of(GetWorld());
        m_Listener = m_Watch->AddListener();
    }
    if (m_Sleepers.empty()) {
        m_PassDt.clear();
        m_PassLogBase = m_Passes;
        m_SleepEpoch = m_Focus->Epoch();
    }
    c.flags |= FAsleep;
    m_Dirty = true;
    const bool material = IsMaterialPlug(c.plug);
    const Engine::Transform* anchor = b.farAnchor.Get();
    if (m_SleeperAt.size() <= i) m_SleeperAt.resize(i + 1, c_None);
    m_SleeperAt[i] = static_cast<uint32_t>(m_Sleepers.size());
    const Engine::Object* link = b.link.GetObject();
    const auto* linkComponent = dynamic_cast<const Engine::Component*>(link);
    const Engine::Entity* owners[3] = {
        &anchor->GetEntity(), b.transform ? &b.transform->GetEntity() : nullptr,
        linkComponent ? &linkComponent->GetEntity() : dynamic_cast<const Engine::Entity*>(link)};
    m_Sleepers.push_back({i, m_Generations[i], material, anchor, anchor, {owners[0], owners[1], owners[2]}, b.farPose,
                          b.farEpoch, b.farUntil, m_Passes});
    m_SleepersByAnchor.emplace(anchor, i);
    for (int k = 0; k < 3; ++k)
        if (owners[k] && std::find(owners, owners + k, owners[k]) == owners + k) m_SleepersByEntity.emplace(owners[k], i);
    if (material) m_MaterialSleepers.push_back({i, b.material.owner});
    // Looked at in the next pass already if the anchor changed since its answer was made.
    const bool moved = m_Watch->Arm(*anchor, m_Listener) != b.farPose;
    m_SleepDue.Push({moved ? -std::numeric_limits<double>::infinity() : b.farUntil, i, m_Generations[i]}, m_Sleepers.size(),
                    [this](const Engine::DueHeap::Entry& d) {
                        const uint32_t n = d.id < m_SleeperAt.size() ? m_SleeperAt[d.id] : c_None;
                        return n != c_None && m_Sleepers[n].generation == d.version && m_Sleepers[n].until == d.at;
                    });
}

void TweenSystem::DropSleeper(size_t n) {
    const Sleeper& s = m_Sleepers[n];
    for (auto [it, end] = m_SleepersByAnchor.equal_range(s.watched); it != end; ++it)
        if (it->second == s.slot) {
            m_SleepersByAnchor.erase(it);
            break;
        }
    for (int k = 0; k < 3; ++k) {
        if (!s.owners[k] || std::find(s.owners, s.owners + k, s.owners[k]) != s.owners + k) continue;
        for (auto [it, end] = m_SleepersByEntity.equal_range(s.owners[k]); it != end; ++it)
            if (it->second == s.slot) {
                m_SleepersByEntity.erase(it);
                break;
            }
    }
    if (s.material) {
        auto it = std::find_if(m_MaterialSleepers.begin(), m_MaterialSleepers.end(),
                               [&](const MaterialSleeper& m) { return m.slot == s.slot; });
        *it = std::move(m_MaterialSleepers.back());
        m_MaterialSleepers.pop_back();
    }
    m_SleeperAt[s.slot] = c_None;
    if (n + 1 != m_Sleepers.size()) {
        m_Sleepers[n] = m_Sleepers.back();
        m_SleeperAt[m_Sleepers[n].slot] = static_cast<uint32_t>(n);
    }
    m_Sleepers.pop_back();
}

// The very test WaitsFar and RenderOrWait make, without touching the record: the target and
// anchor are still there, the anchor kept its pose and no focus came within the gap.
bool TweenSystem::SleeperStays(Sleeper& s) const {
    const Binding& b = BindingAt(s.slot);
    const Core& c = CoreAt(s.slot);
    if ((c.flags & FLinked) && !b.link.GetObject()) return false;
    const bool there = s.material ? !b.material.expired() : static_cast<bool>(b.transform);
    s.anchor = b.farAnchor.Get();
    if (!there || !s.anchor) return false;
    return s.anchor->Version() == s.pose && m_Focus->Epoch() == s.epoch && m_Focus->Travel() < s.until;
}

void TweenSystem::CheckSleeper(size_t n, std::vector<uint32_t>& woken) {
    Sleeper& s = m_Sleepers[n];
    Core& c = CoreAt(s.slot);
    if (m_Generations[s.slot] == s.generation && (c.flags & FAsleep)) {
        if (SleeperStays(s)) {
            m_Watch->Arm(*s.anchor, m_Listener);
            return;
        }
        c.flags = static_cast<uint16_t>(c.flags & ~FAsleep);
        CatchUp(s.slot, s.since, m_Passes - 1);  // the walk gives it this pass
        woken.push_back(s.slot);
    }
    DropSleeper(n);
}

void TweenSystem::SleepersOf(const Engine::Entity& entity) {
    for (auto [it, end] = m_SleepersByEntity.equal_range(&entity); it != end; ++it) m_SleepersGoing.push_back(it->second);
}

// Called before the entity's objects die, for each entity of a destroyed tree; a sleeper whose
// Refs may go null is looked at in the next pass, through its Refs.
void TweenSystem::OnEntityDeactivated(Engine::Entity& entity) {
    if (!m_SleepersByEntity.empty()) SleepersOf(entity);
}
void TweenSystem::OnComponentRemoved(Engine::Component& component) {
    if (!m_SleepersByEntity.empty()) SleepersOf(component.GetEntity());
}

void TweenSystem::WakeSleepers() {
    m_Watch->Take(m_Listener, m_StaleAnchors);
    // Before the walk, so the woken join it in one merge (a focus that jumps wakes them all).
    std::vector<uint32_t> woken;
    if (m_Focus->Epoch() != m_SleepEpoch) {
        m_SleepEpoch = m_Focus->Epoch();
        m_SleepersGoing.clear();
        // Backwards: a dropped sleeper's place takes the last one, already looked at.
        for (size_t n = m_Sleepers.size(); n-- > 0;) CheckSleeper(n, woken);
    } else {
        // Any other sleeper keeps its objects, its anchor's pose, its focus travel below its
        // gap and its epoch (the one of the last look at all): it would stay.
        m_SleepCheck.swap(m_SleepersGoing);
        for (const MaterialSleeper& m : m_MaterialSleepers)
            if (m.material.expired()) m_SleepCheck.push_back(m.slot);
        m_SleepersGoing.clear();
        for (const Engine::Transform* anchor : m_StaleAnchors)
            for (auto [it, end] = m_SleepersByAnchor.equal_range(anchor); it != end; ++it) m_SleepCheck.push_back(it->second);
        const double travel = m_Focus->Travel();
        for (Engine::DueHeap::Entry d; m_SleepDue.PopDue(travel, d);) {
            const uint32_t n = d.id < m_SleeperAt.size() ? m_SleeperAt[d.id] : c_None;
            if (n != c_None && m_Sleepers[n].generation == d.version) m_SleepCheck.push_back(d.id);
        }
        std::sort(m_SleepCheck.begin(), m_SleepCheck.end());
        m_SleepCheck.erase(std::unique(m_SleepCheck.begin(), m_SleepCheck.end()), m_SleepCheck.end());
        for (uint32_t slot : m_SleepCheck)
            if (m_SleeperAt[slot] != c_None) CheckSleeper(m_SleeperAt[slot], woken);
    }
    if (woken.empty()) return;
    auto byOrder = [this](uint32_t a, uint32_t b) { return m_Order[a] < m_Order[b]; };
    std::sort(woken.begin(), woken.end(), byOrder);
    std::vector<uint32_t> merged;
    merged.reserve(m_Active.size() + woken.size());
    std::merge(m_Active.begin(), m_Active.end(), woken.begin(), woken.end(), std::back_inserter(merged), byOrder);
    m_Active.swap(merged);
    m_LoopEnd += woken.size();
}

void TweenSystem::Wake(uint32_t i) {
    Core& c = CoreAt(i);
    if (!(c.flags & FAsleep)) return;
    c.flags = static_cast<uint16_t>(c.flags & ~FAsleep);
    const uint64_t since = m_Sleepers[m_SleeperAt[i]].since;
    DropSleeper(m_SleeperAt[i]);
    bool walked = true;
    if (!Relist(i, walked)) return;  // fell asleep in this pass: still in the list
    CatchUp(i, since, walked ? m_Passes : m_Passes - 1);
}

bool TweenSystem::Relist(uint32_t i, bool& walked) {
    // Back to its place in creation order. Where the pass's walk has gone by, the tween has had
    // this pass already; further on, the walk gives it this pass.
    const auto at = std::lower_bound(m_Active.begin(), m_Active.end(), m_Order[i],
                                     [this](uint32_t slot, uint32_t order) { return m_Order[slot] < order; });
    if (at != m_Active.end() && *at == i) return false;
    const size_t pos = static_cast<size_t>(at - m_Active.begin());
    walked = !m_InPass || pos < m_LoopNext;
    m_Active.insert(at, i);
    if (m_InPass) {
        if (pos < m_LoopNext) ++m_LoopNext;
        ++m_LoopEnd;
    }
    return true;
}

void TweenSystem::Unpause(uint32_t i) {
    Core& c = CoreAt(i);
    if (!(c.flags & FOffList) || !(c.flags & FPlaying)) return;
    c.flags = static_cast<uint16_t>(c.flags & ~FOffList);
    DropPaused(i);
    bool walked = true;
    Relist(i, walked);
}

void TweenSystem::DropPaused(uint32_t i) {
    const auto it = std::find(m_Paused.begin(), m_Paused.end(), i);
    *it = m_Paused.back();
    m_Paused.pop_back();
}

// Replays the passes [since, end) as Advance plays them for a waiting endless tween.
void TweenSystem::CatchUp(uint32_t i, uint64_t since, uint64_t end) {
    Core& c = CoreAt(i);
    const float d = c.duration;
    for (uint64_t p = since; p < end; ++p) {
        const float position = c.position + m_PassDt[p - m_PassLogBase];
        if (position < d) {
            c.position = position;
            continue;
        }
        const double whole = std::floor(static_cast<double>(position) / d);
        c.completedLoops += static_cast<int32_t>(whole);
        c.position = std::clamp(static_cast<float>(position - whole * d), 0.0f, d);
    }
}

// Keeps the pass log short: sleepers take their time up to now and the log starts again.
void TweenSystem::TrimPassLog() {
    if (m_Sleepers.empty()) {
        m_PassDt.clear();
        m_PassLogBase = m_Passes;
        return;
    }
    if (m_PassDt.size() < 4096) return;
    for (Sleeper& s : m_Sleepers) {
        if (m_Generations[s.slot] != s.generation || !(CoreAt(s.slot).flags & FAsleep)) continue;
        CatchUp(s.slot, s.since, m_Passes);
        s.since = m_Passes;
    }
    m_PassDt.clear();
    m_PassLogBase = m_Passes;
}

// --- Creation and lookup -------------------------------------------------------------------------

uint32_t TweenSystem::Create(Plug plug, float duration) {
    if (!(duration >= 0.0f)) throw ArgumentException("A tween's duration must be zero or more", "duration");
    uint32_t i;
    if (!m_Free.empty()) {
        i = m_Free.back();
        m_Free.pop_back();
    } else {
        if (m_Used == m_Cores.size() * c_ChunkSize) {
            m_Cores.push_back(std::make_unique<Core[]>(c_ChunkSize));
            m_Bindings.push_back(std::make_unique<Binding[]>(c_ChunkSize));
            m_Setters.push_back(std::make_unique<Setter[]>(c_ChunkSize));
            m_Generations.resize(m_Cores.size() * c_ChunkSize, 0);
            m_Order.resize(m_Cores.size() * c_ChunkSize, 0);
        }
        i = m_Used++;
    }
    Core& c = CoreAt(i);
    c = Core{};
    m_Generations[i] = NextGeneration();
    m_Order[i] = m_Generations[i];
    c.flags = FAlive | FPlaying | FAutoKill;
    c.plug = plug;
    c.duration = duration;
    m_Active.push_back(i);
    ++m_AliveCount;
    return i;
}

uint32_t TweenSystem::Resolve(const Tween& t) const {
    if (t.m_Generation == 0 || t.m_Index >= m_Used) return c_None;
    return m_Generations[t.m_Index] == t.m_Generation ? t.m_Index : c_None;
}

// --- The frame update ----------------------------------------------------------------------------

void TweenSystem::Advance(uint32_t i, float dt) {
    Core& c = CoreAt(i);
    if (c.delayElapsed < c.delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed < c.delay) return;
        dt = c.delayElapsed - c.delay;
        c.delayElapsed = c.delay;
    }
    if (!(c.flags & FStarted) && !Startup(i)) {
        KillNow(i);
        return;
    }
    const float position = c.position + dt;
    if (position < c.duration) {
        c.position = position;
        if (!(c.plug == Plug::Sequence ? Render(i, true) : RenderOrWait(i))) KillNow(i);
        return;
    }
    CrossLoopEnd(i, position);
}

void TweenSystem::CrossLoopEnd(uint32_t i, float position) {
    Core& c = CoreAt(i);
    const float d = c.duration;
    if (!(d > 0.0f)) {
        Finish(i, true);
        return;
    }
    if (c.plug != Plug::Sequence) {
        const double whole = std::floor(static_cast<double>(position) / d);
        if (c.loops >= 0 && c.completedLoops + whole >= c.loops) {
            Finish(i, true);
            return;
        }
        c.completedLoops += static_cast<int32_t>(whole);
        c.position = std::clamp(static_cast<float>(position - whole * d), 0.0f, d);
        if (!RenderOrWait(i)) KillNow(i);
        return;
    }
    // A sequence plays out every loop it crosses, so the callbacks of each one run.
    for (int crossed = 0; position >= d; ++crossed) {
        if (c.loops >= 0 && c.completedLoops + 1 >= c.loops) {
            Finish(i, true);
            return;
        }
        c.position = d;
        RenderSequence(i, true);
        if (!IsAlive(c)) return;
        ++c.completedLoops;
        position -= d;
        if (c.loopType != LoopType::Yoyo) RewindChildren(i);
        if (crossed > 1000) position = std::fmod(position, d);
    }
    c.position = position;
    RenderSequence(i, true);
}

void TweenSystem::Finish(uint32_t i, bool fireInner) {
    Core& c = CoreAt(i);
    c.delayElapsed = c.delay;
    if (!(c.flags & FStarted) && !Startup(i)) {
        KillNow(i);
        return;
    }
    if (c.loops >= 0) c.completedLoops = std::max(c.loops, 1) - 1;
    c.position = c.duration;
    if (!Render(i, fireInner)) {
        KillNow(i);
        return;
    }
    if (!IsAlive(c)) return;
    c.flags = static_cast<uint16_t>((c.flags | FComplete) & ~FPlaying);
    m_Dirty = true;
    CallPersistent(BindingAt(i).onComplete);
    // A callback may have restarted or killed the tween.
    if (IsAlive(c) && (c.flags & FComplete) && (c.flags & FAutoKill)) KillNow(i);
}

void TweenSystem::KillNow(uint32_t i) {
    Core& c = CoreAt(i);
    if (!(c.flags & FAlive)) return;
    Wake(i);
    if (c.flags & FOffList) {
        c.flags = static_cast<uint16_t>(c.flags & ~FOffList);
        DropPaused(i);
    }
    PayOwedWrite(i);  // a killed tween leaves its target where it was
    if (c.flags & FFarAnchored) --m_FarAnchored;
    c.flags = static_cast<uint16_t>(c.flags & ~(FAlive | FPlaying | FFarAnchored | FTurnsAnchor));
    m_Generations[i] = 0;
    --m_AliveCount;
    m_Dirty = true;
    m_Pending.push_back(i);
    Binding& b = BindingAt(i);
    for (uint32_t k = b.first; k != c_None; k = BindingAt(k).next) KillNow(k);
    std::function<void()> onKill = std::move(b.onKill);
    b.onKill = nullptr;
    if (onKill) Guard(onKill);
}

void TweenSystem::CallPersistent(std::function<void()>& slot) {
    if (!slot) return;
    // Called from a local so the callback may replace itself; kept unless it did.
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    Guard(fn);
    if (!slot) slot = std::move(fn);
}

bool TweenSystem::Startup(uint32_t i) {
    Core& c = CoreAt(i);
    c.flags |= FStarted;
    if (c.flags & FFromSet) return true;
    return ReadCurrent(i, c.from);
}

bool TweenSystem::ReadCurrent(uint32_t i, float* out) {
    try {
        const Binding& b = BindingAt(i);
        return WithKind(CoreAt(i).plug, [&](auto kind) { return decltype(kind)::ops.read(b, out); });
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
        return false;
    }
}

bool TweenSystem::Render(uint32_t i, bool fireInner) {
    if (CoreAt(i).plug == Plug::Sequence) {
        if ((CoreAt(i).flags & FLinked) && !BindingAt(i).link.GetObject()) return false;
        RenderSequence(i, fireInner);
        return true;
    }
    return RenderLeaf(i);
}

bool TweenSystem::RenderOrWait(uint32_t i) { return RenderOrWaitAt(i, CoreAt(i), BindingAt(i), false); }

[[gnu::always_inline]] inline bool TweenSystem::RenderOrWaitAt(uint32_t i, Core& c, Binding& b, bool within) {
    const bool asked = (c.flags & (FFarAnchored | FNested)) == FFarAnchored;
    if (asked && WaitsFar(b)) return Wait(i, c, b);
    if (!RenderLeafAt(c, b, SetterAt(i), within)) return false;
    // Near: the answer stands at the anchor's pose. A tween that turns its own anchor (a spin)
    // gives it a new pose but keeps its origin, so the answer stands at the new pose too; the
    // write made it the newest version, which is then the anchor's Version(). Recording it
    // spares the next pass the look at where the anchor is.
    // Which tweens do is settled when the anchor is set (SetFarAnchor): one flag to test here.
    if ((c.flags & (FTurnsAnchor | FNested)) == FTurnsAnchor) b.farPose = b.farAnchor->LocalVersion();
    return true;
}

bool TweenSystem::Wait(uint32_t i, Core& c, const Binding& b) {
    // Gone targets end the tween at the same frame as a write would find them gone.
    if (!WrittenLives(c, b)) return false;
    c.flags |= FOwesWrite;
    if (c.loops < 0 && c.duration > 0.0f && (c.flags & c_RunMask) == c_RunBits) Sleep(i);
    return true;
}

// The last answer's checks inline; asking the focus again is the rare case.
[[gnu::always_inline]] inline bool TweenSystem::WaitsFar(Binding& b) {
    const Engine::Transform* anchor = b.farAnchor.Get();
    if (!anchor || !m_Focus) return false;
    const uint64_t pose = anchor->Version();
    const double travel = m_Focus->Travel();
    if (m_Focus->Epoch() == b.farEpoch) {
        // A spinning anchor changes its pose every frame, but not where its sphere is.
        if (pose != b.farPose && anchor->Position() == b.farCentre) b.farPose = pose;
        if (pose == b.farPose) {
            if (travel < b.farUntil) return true;
            if (travel < b.nearUntil) return false;
        }
    }
    return AskFar(b, *anchor, pose, travel);
}

bool TweenSystem::AskFar(Binding& b, const Engine::Transform& anchor, uint64_t pose, double travel) {
    const Engine::Vector3 centre = anchor.Position();
    float scale = 0;
    const float gap = m_Focus->Gap(centre, b.farReach, &scale);
    b.farPose = pose;
    b.farEpoch = m_Focus->Epoch();
    b.farCentre = centre;
    if (!(gap > 0.0f)) {
        // Near stays near until a focus may have gone its depth further, less a slack far above
        // the rounding of this answer and of the one it stands for.
        b.farUntil = -1;
        b.nearUntil = std::isnan(gap) ? -1 : travel - gap - (1e-3 + 1e-5 * static_cast<double>(scale));
        return false;
    }
    b.farUntil = travel + gap;
    b.nearUntil = -1;
    return true;
}

void TweenSystem::PayOwedWrite(uint32_t i) {
    if (CoreAt(i).flags & FOwesWrite) RenderLeaf(i);
}

void TweenSystem::SetFarAnchor(uint32_t i, const Engine::Transform& anchor, float reach) {
    Core& c = CoreAt(i);
    if (c.plug < Plug::Position)
        throw ArgumentException("Only a tween of a transform or a material can wait while far", "tween");
    if (!(c.flags & FFarAnchored)) ++m_FarAnchored;
    c.flags |= FFarAnchored;
    Binding& b = BindingAt(i);
    b.farAnchor = &anchor;
    b.farReach = reach;
    // A turn of its own anchor keeps the anchor's origin (RenderOrWaitAt). The target is bound
    // when the tween is made, so the answer holds for the tween's life.
    const bool turns = c.plug == Plug::LocalRotation || c.plug == Plug::LocalRotationAdd || c.plug == Plug::ShakeRotation;
    c.flags = static_cast<uint16_t>(turns && b.transform.SameAs(b.farAnchor) ? c.flags | FTurnsAnchor : c.flags & ~FTurnsAnchor);
    b.farUntil = -1;
    b.nearUntil = -1;
}

bool TweenSystem::RenderLeaf(uint32_t i) { return RenderLeafAt(CoreAt(i), BindingAt(i), SetterAt(i), false); }

[[gnu::always_inline]] inline bool TweenSystem::RenderLeafAt(Core& c, Binding& b, const Setter& set, bool within) {
    c.flags = static_cast<uint16_t>(c.flags & ~FOwesWrite);
    if ((c.flags & FLinked) && !b.link.GetObject()) return false;
    const auto [e, s] = EasedProgress(c, EaseOf(c), within);
    try {
        return WithKind(c.plug, [&](auto kind) __attribute__((always_inline)) {
            float value[4];
            decltype(kind)::ops.interpolate(c, b, e, s, value);
            return decltype(kind)::ops.write(b, set, value);
        });
    } catch (...) {
        // A failing setter ends its tween rather than failing every frame.
        Engine::Debug::LogException(std::current_exception());
        return false;
    }
}

void TweenSystem::RenderSequence(uint32_t i, bool fireInner) {
    Core& c = CoreAt(i);
    Binding& b = BindingAt(i);
    const float d = c.duration;
    float p = d > 0.0f ? c.position / d : 1.0f;
    if (c.loopType == LoopType::Yoyo && (c.completedLoops & 1)) p = 1.0f - p;
    const float tau = Evaluate(EaseOf(c), p) * d;
    const bool forward = tau >= b.lastTau;
    b.lastTau = tau;
    // Forward in start order, backward in reverse: when two children drive one value, the one
    // met last in the direction of play writes last (rewinding ends on the first one's start).
    if (forward) {
        for (uint32_t k = b.first; k != c_None; k = BindingAt(k).next) {
            SetChildTime(k, tau, true, fireInner);
            if (!IsAlive(c)) return;
        }
    } else {
        for (uint32_t k = b.last; k != c_None; k = BindingAt(k).prev) {
            SetChildTime(k, tau, false, fireInner);
            if (!IsAlive(c)) return;
        }
    }
}

void TweenSystem::SetChildTime(uint32_t child, float tau, bool forward, bool fireInner) {
    Core& k = CoreAt(child);
    Binding& kb = BindingAt(child);
    if (k.plug == Plug::Callback) {
        if (forward) {
            if (tau >= kb.seqStart && !kb.fired) {
                kb.fired = true;
                if (fireInner) CallPersistent(kb.onComplete);
            }
        } else if (tau <= kb.seqStart) {
            kb.fired = false;
        }
        return;
    }
    const int loops = std::max(k.loops, 1);
    const float span = k.delay + k.duration * static_cast<float>(loops);
    const float local = std::clamp(tau - kb.seqStart, 0.0f, span);
    if (local == kb.seqLocal && (k.flags & FStarted)) return;
    kb.seqLocal = local;
    const bool beforeStart = tau < kb.seqStart + k.delay;
    if (beforeStart && !(k.flags & FStarted)) return;
    if (!(k.flags & FStarted) && !Startup(child)) return;  // its target is gone: it writes nothing
    const float played = beforeStart ? 0.0f : local - k.delay;
    const float d = k.duration;
    if (d > 0.0f) {
        const int whole = std::min(static_cast<int>(std::floor(played / d)), loops - 1);
        k.completedLoops = whole;
        k.position = std::clamp(played - static_cast<float>(whole) * d, 0.0f, d);
    } else {
        k.completedLoops = loops - 1;
        k.position = 0.0f;
    }
    Render(child, fireInner);
    if (!IsAlive(k)) return;
    const bool done = local >= span && !beforeStart;
    if (done && !(k.flags & FComplete)) {
        k.flags |= FComplete;
        if (forward && fireInner) CallPersistent(kb.onComplete);
    } else if (!done) {
        k.flags = static_cast<uint16_t>(k.flags & ~FComplete);
    }
}

void TweenSystem::RewindChildren(uint32_t seq) {
    BindingAt(seq).lastTau = 0.0f;
    for (uint32_t k = BindingAt(seq).last; k != c_None; k = BindingAt(k).prev) {
        Core& kc = CoreAt(k);
        Binding& kb = BindingAt(k);
        kb.fired = false;
        kb.seqLocal = 0.0f;
        kc.flags = static_cast<uint16_t>(kc.flags & ~FComplete);
        if (kc.plug == Plug::Callback || !(kc.flags & FStarted)) continue;
        kc.completedLoops = 0;
        kc.position = 0.0f;
        if (kc.plug == Plug::Sequence)
            RewindChildren(k);
        else
            RenderLeaf(k);
    }
}

void TweenSystem::Compact() {
    if (!m_Dirty) return;
    m_Dirty = false;
    m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(),
                                  [this](uint32_t i) {
                                      Core& c = CoreAt(i);
                                      if (!(c.flags & FAlive) || (c.flags & (FNested | FAsleep))) return true;
                                      if (c.flags & FPlaying) return false;
                                      // Paused or complete: nothing to do each pass until it plays.
                                      c.flags |= FOffList;
                                      m_Paused.push_back(i);
                                      return true;
                                  }),
                   m_Active.end());
}

void TweenSystem::Reclaim() {
    if (m_Pending.empty() || !m_Reclaiming.empty()) return;
    // Destroying callbacks may run user code that kills more tweens: those wait for the next pass.
    std::swap(m_Pending, m_Reclaiming);
    for (uint32_t i : m_Reclaiming) {
        BindingAt(i) = Binding{};
        SetterAt(i) = Setter{};
        m_Free.push_back(i);
    }
    m_Reclaiming.clear();
}

// --- Control ---------------------------------------------------------------------------------------

void TweenSystem::Pause(uint32_t i) {
    PayOwedWrite(i);  // paused, it shows where it stopped
    Core& c = CoreAt(i);
    c.flags = static_cast<uint16_t>(c.flags & ~FPlaying);
    m_Dirty = true;
}

void TweenSystem::Play(uint32_t i) {
    Core& c = CoreAt(i);
    if (!(c.flags & FComplete)) c.flags |= FPlaying;
    Unpause(i);
}

void TweenSystem::Restart(uint32_t i) {
    Core& c = CoreAt(i);
    c.completedLoops = 0;
    c.position = 0.0f;
    if (c.flags & FStarted) {
        if (c.plug == Plug::Sequence) {
            RewindChildren(i);
        } else if (!RenderLeaf(i)) {
            KillNow(i);
            return;
        }
    }
    c.delayElapsed = 0.0f;
    c.flags = static_cast<uint16_t>((c.flags | FPlaying) & ~FComplete);
    Unpause(i);
}

void TweenSystem::Goto(uint32_t i, float time, bool andPlay) {
    Core& c = CoreAt(i);
    if (!(time >= 0.0f)) time = 0.0f;
    c.delayElapsed = c.delay;
    if (!(c.flags & FStarted) && !Startup(i)) {
        KillNow(i);
        return;
    }
    const float d = c.duration;
    if (c.loops >= 0 && (!(d > 0.0f) || time >= d * static_cast<float>(std::max(c.loops, 1)))) {
        Finish(i, false);
        return;
    }
    const double whole = d > 0.0f ? std::floor(static_cast<double>(time) / d) : 0.0;
    c.completedLoops = static_cast<int32_t>(whole);
    c.position = std::clamp(static_cast<float>(time - whole * d), 0.0f, d);
    c.flags = static_cast<uint16_t>(andPlay ? (c.flags | FPlaying) & ~FComplete : c.flags & ~(FPlaying | FComplete));
    m_Dirty = true;
    Unpause(i);
    if (!Render(i, false)) KillNow(i);
}

void TweenSystem::Complete(uint32_t i) {
    const Core& c = CoreAt(i);
    if (c.loops < 0 || (c.flags & FComplete)) return;
    Finish(i, true);
}

void TweenSystem::Kill(uint32_t i, bool complete) {
    if (complete) Complete(i);
    KillNow(i);  // no-op when completing killed it
}

void TweenSystem::From(uint32_t i) {
    Core& c = CoreAt(i);
    if (!KindOf(c.plug).takesFrom) throw ArgumentException("From() needs a tween toward an end value", "tween");
    if (c.flags & FStarted) throw ArgumentException("From() must come before the tween starts", "tween");
    float current[4] = {};
    if (!ReadCurrent(i, current)) {
        KillNow(i);
        return;
    }
    std::copy(c.to, c.to + 4, c.from);
    std::copy(current, current + 4, c.to);
    c.flags |= FFromSet;
    c.position = 0.0f;
    c.completedLoops = 0;
    if (!RenderLeaf(i)) KillNow(i);
}

void TweenSystem::SetOnComplete(uint32_t i, std::function<void()> fn) { BindingAt(i).onComplete = std::move(fn); }

int TweenSystem::RunningCount() const {
    int n = 0;
    for (const uint32_t i : m_Active) n += (CoreAt(i).flags & c_RunMask) == c_RunBits ? 1 : 0;
    return n;
}

bool TweenSystem::WrittenLives(const Core& c, const Binding& b) {
    if ((c.flags & FLinked) && !b.link.GetObject()) return false;
    return IsMaterialPlug(c.plug) ? !b.material.expired() : static_cast<bool>(b.transform);
}

bool TweenSystem::TargetLives(uint32_t i) const {
    const Core& c = CoreAt(i);
    const Binding& b = BindingAt(i);
    if (!b.targetBound) return !(c.flags & FLinked) || b.link.GetObject();
    return WrittenLives(c, b);
}

int TweenSystem::KillTweensOf(const void* target, bool complete) {
    if (!target) return 0;
    for (size_t n = m_Sleepers.size(); n-- > 0;) {
        const Sleeper& s = m_Sleepers[n];
        if (m_Generations[s.slot] == s.generation && BindingAt(s.slot).target == target) Wake(s.slot);
    }
    // Paused ones go back into the list for the walk below (the next pass takes them off again).
    for (size_t n = m_Paused.size(); n-- > 0;) {
        const uint32_t i = m_Paused[n];
        if (BindingAt(i).target != target || !TargetLives(i)) continue;
        CoreAt(i).flags = static_cast<uint16_t>(CoreAt(i).flags & ~FOffList);
        DropPaused(i);
        bool walked = true;
        Relist(i, walked);
        m_Dirty = true;
    }
    int killed = 0;
    const size_t count = m_Active.size();
    for (size_t n = 0; n < count; ++n) {
        const uint32_t i = m_Active[n];
        const Core& c = CoreAt(i);
        if ((c.flags & FAlive) && !(c.flags & FNested) && BindingAt(i).target == target && TargetLives(i)) {
            Kill(i, complete);
            ++killed;
        }
    }
    return killed;
}

// --- Sequences -------------------------------------------------------------------------------------

void TweenSystem::CheckOpenSequence(uint32_t seq) const {
    const Core& c = CoreAt(seq);
    if (c.flags & FStarted || c.delayElapsed > 0.0f)
        throw ArgumentException("A sequence cannot be changed once it has started", "sequence");
}

void TweenSystem::LinkChild(uint32_t seq, uint32_t child, float start) {
    Binding& sb = BindingAt(seq);
    Binding& kb = BindingAt(child);
    kb.parent = seq;
    kb.seqStart = start;
    // After the last child that starts no later: equal starts keep the order they were added in.
    uint32_t after = sb.last;
    while (after != c_None && BindingAt(after).seqStart > start) after = BindingAt(after).prev;
    kb.prev = after;
    kb.next = after == c_None ? sb.first : BindingAt(after).next;
    if (kb.next != c_None)
        BindingAt(kb.next).prev = child;
    else
        sb.last = child;
    if (after != c_None)
        BindingAt(after).next = child;
    else
        sb.first = child;
    Core& k = CoreAt(child);
    if (k.flags & FOffList) DropPaused(child);
    k.flags = static_cast<uint16_t>((k.flags | FNested) & ~(FPlaying | FOffList));
    m_Dirty = true;
}

void TweenSystem::SequenceInsert(uint32_t seq, float time, const Tween& childHandle, bool join) {
    CheckOpenSequence(seq);
    const uint32_t child = Resolve(childHandle);
    if (child == c_None) return;  // a killed tween: nothing to add
    if (child == seq) throw ArgumentException("A sequence cannot contain itself", "tween");
    for (uint32_t p = BindingAt(seq).parent; p != c_None; p = BindingAt(p).parent)
        if (p == child) throw ArgumentException("A sequence cannot contain one of its own parents", "tween");
    Core& k = CoreAt(child);
    if (k.flags & FNested) throw ArgumentException("The tween is already in a sequence", "tween");
    if (k.flags & FStarted || k.delayElapsed > 0.0f) throw ArgumentException("A tween that has started cannot join a sequence", "tween");
    if (!(time >= 0.0f)) throw ArgumentException("A time in a sequence must be zero or more", "time");
    if (k.loops < 0) k.loops = 1;
    Core& s = CoreAt(seq);
    Binding& sb = BindingAt(seq);
    if (join) time = sb.lastJoin;
    LinkChild(seq, child, time);
    sb.lastJoin = time;
    s.duration = std::max(s.duration, time + k.delay + k.duration * static_cast<float>(std::max(k.loops, 1)));
}

void TweenSystem::SequenceAppendInterval(uint32_t seq, float seconds) {
    CheckOpenSequence(seq);
    if (!(seconds >= 0.0f)) throw ArgumentException("An interval must be zero or more seconds", "seconds");
    CoreAt(seq).duration += seconds;
}

void TweenSystem::SequenceInsertCallback(uint32_t seq, float time, std::function<void()> fn, bool append) {
    CheckOpenSequence(seq);
    if (append) time = CoreAt(seq).duration;
    if (!(time >= 0.0f)) throw ArgumentException("A time in a sequence must be zero or more", "time");
    const uint32_t k = Create(Plug::Callback, 0.0f);
    BindingAt(k).onComplete = std::move(fn);
    LinkChild(seq, k, time);
    Core& s = CoreAt(seq);
    s.duration = std::max(s.duration, time);
}

}  // namespace Korvan::Tween
