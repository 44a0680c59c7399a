#pragma once
// Start-up stage times on stderr when KORVAN_TRACE_STARTUP=1: each Mark prints the time since the
// trace began and since the previous mark, so the way to the first frame can be read off a run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <time.h>

namespace Korvan::App {

class StartupTrace {
public:
    StartupTrace() {
        const char* env = std::getenv("KORVAN_TRACE_STARTUP");
        m_On = env && std::string_view(env) == "1";
        m_Start = m_Last = Clock::now();
        if (!m_On) return;
        // What ran before: loading and linking the libraries, static initialisers, the command
        // line. It is all on the CPU, so the process's CPU time so far tells it.
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::fprintf(stderr, "startup %-22s %7.2f ms of CPU before the trace\n", "process start", cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
    }
    void Mark(const char* stage) {
        if (!m_On) return;
        const auto now = Clock::now();
        std::fprintf(stderr, "startup %-22s %7.2f ms  (+%.2f ms)\n", stage, Ms(now - m_Start), Ms(now - m_Last));
        m_Last = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
    bool m_On = false;
    Clock::time_point m_Start, m_Last;
};

}  // namespace Korvan::App
