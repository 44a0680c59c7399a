/*
 * Runs a delay as a routine on the timer's own component; Begin calls the virtual TimerElapsed, so
 * the same start serves one-shot and repeating timers.
 */
#include "essential/DelayTimer.h"

namespace Korvan::Essential {

void DelayTimer::Begin() {
    if (m_Interval > 0) {
        m_TimerRoutine = StartRoutine(TimerElapsed());
    } else {
        if (Elapsed) Elapsed();
        Remove();
    }
}

Engine::Routine DelayTimer::TimerElapsed() {
    co_await Engine::Seconds{m_Interval};
    if (Elapsed) Elapsed();
    Remove();
}

Engine::Routine RepeatTimer::TimerElapsed() {
    // Without a positive interval the loop below would have no real wait between calls.
    if (!(m_Interval > 0)) co_return;
    while (true) {
        co_await Engine::Seconds{m_Interval};
        if (Elapsed) Elapsed();
    }
}

void DelayTimer::Stop() {
    if (m_TimerRoutine) StopRoutine(m_TimerRoutine);
    Remove();
}

void DelayTimer::InvokeElapsed() {
    if (Elapsed) Elapsed();
}

void DelayTimer::Remove() { GetWorld().Destroy(this); }

}  // namespace Korvan::Essential
