#pragma once
// Runs routines and tasks: keeps every suspended coroutine with the wait it is in and resumes it
// once per frame when the wait is over.
#include <coroutine>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Korvan::Engine {

struct TimeState;

class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : m_Time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine hosted by `host` (runs it up to its first wait now).
    RoutineHandle Start(Routine routine, const Object* host);
    // Stops it; a routine that stops itself ends when it next suspends.
    void Stop(RoutineHandle handle);
    void StopAllOf(const Object* host);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return m_Routines.size(); }

    // Called by awaiters: `h` is suspended until `wait` is over.
    void Suspend(std::coroutine_handle<> h, Wait wait, uint64_t routine);
    // Resumes the coroutine that awaited a finished task, unless its routine was stopped.
    void ResumeContinuation(std::coroutine_handle<> h, uint64_t routine);
    // Resumes everything whose wait is over (step 5 of the frame).
    void Resume();

    // The routine that is running right now (0 outside routines).
    uint64_t CurrentRoutine() const { return m_Current; }

private:
    struct RoutineSlot {
        std::coroutine_handle<Routine::promise_type> frame;
        RefBase host;
        const Object* hostKey = nullptr;
        bool stopped = false;
        bool running = false;
        uint64_t waitSeq = 0;  // the wait it is in; older entries of it are stale
    };
    struct Waiting {
        std::coroutine_handle<> handle;
        Wait wait;
        uint64_t routine;  // 0 for tasks
        int frame;         // frame of suspension; waits last at least one frame
        uint64_t seq;      // order of suspension
    };
    static bool Later(const Waiting& a, const Waiting& b) {
        return a.wait.target > b.wait.target || (a.wait.target == b.wait.target && a.seq > b.seq);
    }
    bool IsCurrent(const Waiting& w) const;
    void PopDue(std::vector<Waiting>& heap, double now);
    void RunRoutine(uint64_t id, std::coroutine_handle<> h);
    void Finish(uint64_t id);

    const TimeState& m_Time;
    uint64_t m_NextId = 1;
    uint64_t m_NextSeq = 1;
    uint64_t m_Current = 0;
    std::unordered_map<uint64_t, RoutineSlot> m_Routines;
    std::unordered_map<const Object*, std::vector<uint64_t>> m_ByHost;
    std::vector<Waiting> m_NextFrame;
    std::vector<Waiting> m_Until;
    std::vector<Waiting> m_Timed;      // min-heap on target game time
    std::vector<Waiting> m_RealTimed;  // min-heap on target real time
    std::vector<Waiting> m_Ready;      // scratch, reused every frame
    std::vector<Waiting> m_Deferred;   // scratch
};

}  // namespace Korvan::Engine
