#pragma once
// One-shot and repeating callbacks after a delay in seconds of scaled game time. Each running
// timer is a component on the shared "BehaviourTimer" host, which survives scene loads.
//
// A callback is a receiver and one of its methods; when the receiver is an engine object that has
// been destroyed, the timer fires without calling it. The returned Ref is the caller's handle:
// it tests false once the timer has fired or been stopped (at the end of that frame).
#include <type_traits>

#include "essential/SingletonComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Korvan::Essential {

class BehaviourTimer : public SingletonComponent<BehaviourTimer> {};

class DelayTimer : public Engine::Behaviour {
public:
    template <class T>
    struct ElapsedInvoker {
        Engine::Callback<T> Elapsed;
        T m_Param;
    };

    float m_Interval = 0;
    Engine::RoutineHandle m_TimerRoutine;
    Engine::Callback<> Elapsed;

    // A one-shot timer; nothing for a negative or not-a-number interval or a missing callback.
    // An interval of 0 calls back at once, inside Create.
    static Engine::Ref<DelayTimer> Create(float interval, Engine::Callback<> callback) {
        return Create<DelayTimer>(interval, std::move(callback));
    }
    // A timer of the given type (DelayTimer or RepeatTimer).
    template <class TTimer>
        requires std::is_base_of_v<DelayTimer, TTimer>
    static Engine::Ref<TTimer> Create(float interval, Engine::Callback<> callback) {
        if (!(interval >= 0) || !callback.Receiver()) return {};
        TTimer* timer = CreateDelayTimer<TTimer>(interval);
        if (!timer) return {};
        timer->Elapsed = std::move(callback);
        Engine::Ref<TTimer> handle(timer);
        timer->Begin();
        return handle;
    }
    // A one-shot timer that passes `param` to the callback.
    template <class T>
    static Engine::Ref<DelayTimer> Create(float interval, Engine::Callback<T> callback, T param) {
        if (!(interval >= 0) || !callback.Receiver()) return {};
        DelayTimer* timer = CreateDelayTimer<DelayTimer>(interval);
        if (!timer) return {};
        Engine::Ref<DelayTimer> handle(timer);
        timer->Begin(ElapsedInvoker<T>{std::move(callback), std::move(param)});
        return handle;
    }

    // Cancels the timer and removes it; the callback is not run.
    void Stop();
    // Runs the callback now, if it has a receiver, without stopping the timer.
    void InvokeElapsed();

protected:
    virtual Engine::Routine TimerElapsed();

private:
    template <class TTimer>
    // Null once the host has gone (the application is shutting down).
    static TTimer* CreateDelayTimer(float interval) {
        BehaviourTimer* host = BehaviourTimer::Singleton();
        if (!host) return nullptr;
        TTimer* t = host->GetEntity().template AddComponent<TTimer>();
        t->m_Interval = interval;
        return t;
    }
    void Begin();
    template <class T>
    void Begin(ElapsedInvoker<T> invoker) {
        if (m_Interval > 0) {
            m_TimerRoutine = StartRoutine(TimerElapsed(std::move(invoker)));
        } else {
            if (invoker.Elapsed) invoker.Elapsed(invoker.m_Param);
            Remove();
        }
    }
    template <class T>
    Engine::Routine TimerElapsed(ElapsedInvoker<T> invoker) {
        co_await Engine::Seconds{m_Interval};
        if (invoker.Elapsed) invoker.Elapsed(invoker.m_Param);
        Remove();
    }
    void Remove();
};

class RepeatTimer : public DelayTimer {
public:
    // A repeating timer: first call one interval after Create, then every interval until Stop.
    static Engine::Ref<DelayTimer> Create(float interval, Engine::Callback<> callback) {
        return DelayTimer::Create<RepeatTimer>(interval, std::move(callback));
    }

protected:
    Engine::Routine TimerElapsed() override;
};

}  // namespace Korvan::Essential
