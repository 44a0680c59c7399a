#pragma once
// Routines: C++20 coroutines stepped by the frame loop, hosted by a behaviour.
//
//   Routine Blink() { while (true) { co_await Seconds{0.5f}; Toggle(); } }
//   m_Handle = StartRoutine(Blink());
//
// Every wait lasts at least until the next frame. Waits in seconds count scaled game time, so they
// stand still while the time scale is 0.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace Korvan::Engine {

// Identifies a started routine; empty when none runs.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct Wait {
    enum class Kind { NextFrame, Seconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double target = 0;  // seconds to wait, then (once suspended) seconds on the clock of the kind
    std::function<bool()> until;
};

class Scheduler;

class Routine {
public:
    struct promise_type {
        uint64_t id = 0;
        Scheduler* scheduler = nullptr;  // set when the routine starts
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_Handle, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_Handle(h) {}
    std::coroutine_handle<promise_type> m_Handle;
};

// Registers the suspended coroutine `h` with `scheduler`; `routine` is the id of the routine it
// belongs to (0 for a task). A task (no scheduler of its own) waits on the loop of the world this
// thread is stepping.
void SuspendOnFrameLoop(Scheduler* scheduler, std::coroutine_handle<> h, Wait wait, uint64_t routine);

template <class P>
uint64_t RoutineIdOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_same_v<P, Routine::promise_type>)
        return h.promise().id;
    else
        return 0;
}

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if constexpr (std::is_same_v<P, Routine::promise_type>)
            SuspendOnFrameLoop(h.promise().scheduler, h, std::move(wait), h.promise().id);
        else
            SuspendOnFrameLoop(nullptr, h, std::move(wait), 0);
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    WaitAwaiter operator co_await() const { return {Wait{Wait::Kind::NextFrame, 0, {}}}; }
};
// Waits the given seconds of scaled game time (at least one frame).
struct Seconds {
    float seconds = 0;
    WaitAwaiter operator co_await() const;
};
// Waits the given seconds of real (unscaled) time (at least one frame).
struct RealSeconds {
    float seconds = 0;
    WaitAwaiter operator co_await() const;
};
// Waits until the predicate answers true, tested once per frame.
struct Until {
    std::function<bool()> predicate;
    WaitAwaiter operator co_await() const { return {Wait{Wait::Kind::Until, 0, predicate}}; }
};

}  // namespace Korvan::Engine
