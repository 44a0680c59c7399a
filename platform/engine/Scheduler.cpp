/*
 * Parks suspended coroutines and resumes them from the frame loop. An awaiter calls Suspend, which
 * files the coroutine under its kind of wait; Resume gathers the waits that are over from the four
 * lists and resumes them in order of suspension. A routine also has a slot in m_Routines that owns
 * its frame, and its resumes go through RunRoutine, which handles stopping and ending. The frame
 * count in m_Time has to advance between calls of Resume, as a wait filed in the current frame is
 * held back.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
// Slack for rounding in the clock values: a wait for 2.0 is over at 1.9999995.
constexpr double c_TimeEpsilon = 1e-6;
}

// Returning from here takes the coroutine to its final suspend point, so RunRoutine sees done()
// and frees it like one that returned.
void Routine::promise_type::unhandled_exception() {
    // An error ends the routine; it is logged as the engine logs errors of its routines.
    Debug::LogException(std::current_exception());
}

WaitAwaiter Seconds::operator co_await() const {
    // A negative or NaN length becomes 0, as max keeps its first argument unless the second is
    // greater.
    return {Wait{Wait::Kind::Seconds, std::max(0.0, static_cast<double>(seconds)), {}}};
}
WaitAwaiter RealSeconds::operator co_await() const {
    return {Wait{Wait::Kind::RealSeconds, std::max(0.0, static_cast<double>(seconds)), {}}};
}

void SuspendOnFrameLoop(Scheduler* scheduler, std::coroutine_handle<> h, Wait wait, uint64_t routine) {
    (scheduler ? *scheduler : World::Current().GetScheduler()).Suspend(h, std::move(wait), routine);
}

Scheduler::~Scheduler() {
    for (auto& [id, slot] : m_Routines)
        if (slot.frame) slot.frame.destroy();
    // Tasks keep their state outside their frames, so waiting task frames can go too.
    auto drop = [](std::vector<Waiting>& v) {
        // Entries with a routine id hold a frame already destroyed through its slot above;
        // destroying it here would free it twice.
        for (auto& w : v)
            if (w.routine == 0 && w.handle) w.handle.destroy();
        v.clear();
    };
    drop(m_NextFrame);
    drop(m_Until);
    drop(m_Timed);
    drop(m_RealTimed);
}

RoutineHandle Scheduler::Start(Routine routine, const Object* host) {
    auto frame = routine.Release();
    if (!frame) return {};
    uint64_t id = m_NextId++;
    frame.promise().id = id;
    frame.promise().scheduler = this;
    RoutineSlot& slot = m_Routines[id];
    slot.frame = frame;
    slot.host.Reset(host);
    slot.hostKey = host;
    m_ByHost[host].push_back(id);
    RunRoutine(id, frame);
    // Empty when the routine ended or was stopped before its first wait, as its slot is then gone.
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void Scheduler::RunRoutine(uint64_t id, std::coroutine_handle<> h) {
    auto it = m_Routines.find(id);
    if (it == m_Routines.end()) return;
    uint64_t previous = m_Current;
    m_Current = id;
    it->second.running = true;
    h.resume();
    m_Current = previous;
    // Looked up again, since routines started during the resume may have rehashed the map and
    // invalidated the iterator.
    it = m_Routines.find(id);
    if (it == m_Routines.end()) return;
    it->second.running = false;
    if (it->second.stopped || it->second.frame.done()) Finish(id);
}

void Scheduler::Finish(uint64_t id) {
    auto it = m_Routines.find(id);
    if (it == m_Routines.end()) return;
    // The index entry and slot go before the frame, so destructors of the routine's locals that
    // call back into the scheduler find it already gone.
    auto frame = it->second.frame;
    if (auto h = m_ByHost.find(it->second.hostKey); h != m_ByHost.end()) {
        auto& ids = h->second;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        if (ids.empty()) m_ByHost.erase(h);
    }
    m_Routines.erase(it);
    // Waiting entries of this routine are dropped lazily: their slot is gone.
    if (frame) frame.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    auto it = m_Routines.find(handle.id);
    if (it == m_Routines.end()) return;
    // A running frame is still on the call stack and can't be destroyed; the flag makes RunRoutine
    // finish it once control returns there.
    if (it->second.running)
        it->second.stopped = true;
    else
        Finish(handle.id);
}

void Scheduler::StopAllOf(const Object* host) {
    auto h = m_ByHost.find(host);
    if (h == m_ByHost.end()) return;
    std::vector<uint64_t> ids = h->second;  // Stop edits the index
    for (uint64_t id : ids) Stop({id});
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    auto it = m_Routines.find(handle.id);
    return it != m_Routines.end() && !it->second.stopped;
}

void Scheduler::Suspend(std::coroutine_handle<> h, Wait wait, uint64_t routine) {
    // The length becomes a point on the clock: 0.5 seconds asked for at time 3.0 gives the target
    // 3.5.
    if (wait.kind == Wait::Kind::Seconds) wait.target += m_Time.time;
    if (wait.kind == Wait::Kind::RealSeconds) wait.target += m_Time.unscaledTime;
    Waiting w{h, std::move(wait), routine, m_Time.frameCount, m_NextSeq++};
    if (routine) {
        auto it = m_Routines.find(routine);
        if (it != m_Routines.end()) it->second.waitSeq = w.seq;
    }
    switch (w.wait.kind) {
        case Wait::Kind::NextFrame: m_NextFrame.push_back(std::move(w)); break;
        case Wait::Kind::Until: m_Until.push_back(std::move(w)); break;
        case Wait::Kind::Seconds:
            m_Timed.push_back(std::move(w));
            std::push_heap(m_Timed.begin(), m_Timed.end(), Later);
            break;
        case Wait::Kind::RealSeconds:
            m_RealTimed.push_back(std::move(w));
            std::push_heap(m_RealTimed.begin(), m_RealTimed.end(), Later);
            break;
    }
}

bool Scheduler::IsCurrent(const Waiting& w) const {
    if (w.routine == 0) return true;
    auto it = m_Routines.find(w.routine);
    return it != m_Routines.end() && !it->second.stopped && it->second.waitSeq == w.seq;
}

void Scheduler::PopDue(std::vector<Waiting>& heap, double now) {
    m_Deferred.clear();
    // A wait of 0 seconds filed in this frame is already due but has to last until the next. It is
    // set aside and pushed back after the loop; pushed back inside, it would be popped again
    // without end.
    while (!heap.empty() && heap.front().wait.target <= now + c_TimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), Later);
        Waiting w = std::move(heap.back());
        heap.pop_back();
        if (!IsCurrent(w)) continue;
        if (w.frame == m_Time.frameCount)
            m_Deferred.push_back(std::move(w));
        else
            m_Ready.push_back(std::move(w));
    }
    for (auto& w : m_Deferred) {
        heap.push_back(std::move(w));
        std::push_heap(heap.begin(), heap.end(), Later);
    }
}

void Scheduler::ResumeContinuation(std::coroutine_handle<> h, uint64_t routine) {
    if (routine == 0) {
        h.resume();
        return;
    }
    // A task may finish after the routine awaiting it was stopped and its frame destroyed, so the
    // id is checked before h is touched.
    auto it = m_Routines.find(routine);
    if (it != m_Routines.end() && !it->second.stopped) RunRoutine(routine, h);
}

namespace detail {
void ResumeContinuation(std::coroutine_handle<> h, uint64_t routine) {
    World::Current().GetScheduler().ResumeContinuation(h, routine);
}
}  // namespace detail

void Scheduler::Resume() {
    m_Ready.clear();
    int frame = m_Time.frameCount;
    size_t keep = 0;
    for (size_t i = 0; i < m_NextFrame.size(); ++i) {
        Waiting& w = m_NextFrame[i];
        if (!IsCurrent(w)) continue;
        if (w.frame < frame)
            m_Ready.push_back(std::move(w));
        else
            m_NextFrame[keep++] = std::move(w);
    }
    m_NextFrame.resize(keep);
    keep = 0;
    for (size_t i = 0; i < m_Until.size(); ++i) {
        Waiting& w = m_Until[i];
        if (!IsCurrent(w)) continue;
        bool over = false;
        if (w.frame < frame) {
            try {
                // A missing predicate counts as true, and one that throws ends the wait too, so it
                // isn't called and logged again every frame.
                over = !w.wait.until || w.wait.until();
            } catch (...) {
                Debug::LogException(std::current_exception());
                over = true;
            }
        }
        if (over)
            m_Ready.push_back(std::move(w));
        else
            m_Until[keep++] = std::move(w);
    }
    m_Until.resize(keep);
    PopDue(m_Timed, m_Time.time);
    PopDue(m_RealTimed, m_Time.unscaledTime);

    if (m_Ready.empty()) return;
    // seq runs across the four lists: a timed wait with seq 5 resumes before a next-frame wait
    // with seq 7.
    std::sort(m_Ready.begin(), m_Ready.end(), [](const Waiting& a, const Waiting& b) { return a.seq < b.seq; });
    // Resuming may suspend again (into the lists above) or start new routines; m_Ready is not
    // touched by either, but it is swapped out so a nested Resume could not disturb it.
    std::vector<Waiting> ready;
    ready.swap(m_Ready);
    // Routines are checked again just before their resume, since one resumed earlier in this pass
    // may have stopped a later one and destroyed its frame.
    for (auto& w : ready) {
        if (w.routine == 0) {
            w.handle.resume();
        } else if (IsCurrent(w)) {
            RunRoutine(w.routine, w.handle);
        }
    }
    ready.clear();
    if (m_Ready.empty()) m_Ready.swap(ready);  // keep the capacity
}

}  // namespace Korvan::Engine
