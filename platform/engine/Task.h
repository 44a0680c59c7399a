#pragma once
// Awaitable asynchronous code that resumes on the frame loop.
//
//   Task<int> LoadLater() { co_await Delay(5); co_return 42; }
//   Task<void> Caller() { int v = co_await LoadLater(); ... }
//
// A task starts running when it is called, up to its first wait. Its result (or error) is kept in
// a shared state, so a task may be dropped while it runs ("fire and forget") and its frame frees
// itself when it ends. An error that nobody awaits is logged.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Routine.h"

namespace Korvan::Engine {

// Waits `seconds` of scaled game time.
inline Seconds Delay(float seconds) { return Seconds{seconds}; }

namespace detail {
template <class T>
struct TaskState {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    bool observed = false;
    std::coroutine_handle<> continuation;
    uint64_t continuationRoutine = 0;
    ~TaskState() {
        if (error && !observed) Debug::LogException(error);
    }
};
void ResumeContinuation(std::coroutine_handle<> h, uint64_t routine);
template <class State>
void RequireCompleted(const State* state) {
    if (!state) throw std::logic_error("Task::Result: the task is empty (it was never started)");
    if (!state->done) throw std::logic_error("Task::Result: the task has not completed yet (await it or check IsCompleted)");
}

template <class T, class Derived>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // A frame that goes before it finished (its world ended while it waited) takes the task
    // that awaits it along: nothing else would ever resume or free that frame. A routine that
    // awaits it belongs to the scheduler, which frees it.
    ~TaskPromiseBase() {
        if (!state->done && state->continuation && state->continuationRoutine == 0)
            std::exchange(state->continuation, {}).destroy();
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<Derived> h) noexcept {
            auto st = h.promise().state;
            st->done = true;  // before the frame goes: a finished task hands its awaiter on
            h.destroy();
            if (st->continuation) ResumeContinuation(std::exchange(st->continuation, {}), st->continuationRoutine);
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
};
}  // namespace detail

template <class T = void>
class Task {
public:
    struct promise_type : detail::TaskPromiseBase<T, promise_type> {
        Task get_return_object() { return Task(this->state); }
        template <class U>
        void return_value(U&& v) {
            this->state->value.emplace(std::forward<U>(v));
        }
    };

    Task() = default;
    bool IsValid() const { return static_cast<bool>(m_State); }
    bool IsCompleted() const { return m_State && m_State->done; }
    bool IsFaulted() const { return m_State && m_State->done && m_State->error; }
    // The result of a completed task; rethrows its error. Throws std::logic_error while it runs.
    T& Result() {
        detail::RequireCompleted(m_State.get());
        m_State->observed = true;
        if (m_State->error) std::rethrow_exception(m_State->error);
        return *m_State->value;
    }

    bool await_ready() const noexcept { return !m_State || m_State->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        m_State->continuation = h;
        m_State->continuationRoutine = RoutineIdOf(h);
    }
    T await_resume() {
        m_State->observed = true;
        if (m_State->error) std::rethrow_exception(m_State->error);
        return std::move(*m_State->value);
    }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : m_State(std::move(s)) {}
    std::shared_ptr<detail::TaskState<T>> m_State;
};

template <>
class Task<void> {
public:
    struct promise_type : detail::TaskPromiseBase<void, promise_type> {
        Task get_return_object() { return Task(this->state); }
        void return_void() { this->state->value.emplace(true); }
    };

    Task() = default;
    bool IsValid() const { return static_cast<bool>(m_State); }
    bool IsCompleted() const { return m_State && m_State->done; }
    bool IsFaulted() const { return m_State && m_State->done && m_State->error; }
    void Result() {
        detail::RequireCompleted(m_State.get());
        m_State->observed = true;
        if (m_State->error) std::rethrow_exception(m_State->error);
    }

    bool await_ready() const noexcept { return !m_State || m_State->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        m_State->continuation = h;
        m_State->continuationRoutine = RoutineIdOf(h);
    }
    void await_resume() {
        m_State->observed = true;
        if (m_State->error) std::rethrow_exception(m_State->error);
    }

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : m_State(std::move(s)) {}
    std::shared_ptr<detail::TaskState<void>> m_State;
};

}  // namespace Korvan::Engine
