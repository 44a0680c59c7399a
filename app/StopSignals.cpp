#include "app/StopSignals.h"

namespace Korvan::App {

namespace {
// A signal reaches the process, not a world: the one flag it may set is process-wide.
volatile std::sig_atomic_t s_Received = 0;

extern "C" void NoteStop(int signal) { s_Received = signal; }
}  // namespace

StopSignals::StopSignals() {
    s_Received = 0;
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_OldInt);
    sigaction(SIGTERM, &action, &m_OldTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &m_OldInt, nullptr);
    sigaction(SIGTERM, &m_OldTerm, nullptr);
}

int StopSignals::Received() const { return s_Received; }

const char* StopSignals::Name(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace Korvan::App
