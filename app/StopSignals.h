#pragma once
// SIGINT and SIGTERM as a request to stop, for a long run that checks between its steps.
// While one of these lives, the two signals only note themselves; the old handlers come back
// when it goes.
#include <csignal>

namespace Korvan::App {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, else 0.
    int Received() const;
    static const char* Name(int signal);

private:
    struct sigaction m_OldInt {}, m_OldTerm {};
};

}  // namespace Korvan::App
