/*
 * Formats messages and exceptions, keeps them in a bounded in-memory log and passes them on to
 * stderr and a listener. The public logging calls build a string and go through Write, which
 * echoes, stores and then notifies. The log, the echo settings and the listener sit in one
 * LogState, so the queries and setters take the same lock as Write. A listener runs on the thread
 * that logged, after its entry is stored.
 */
#include "platform/engine/Debug.h"
#include "platform/engine/TypeName.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace Korvan::Engine {
namespace {
// The process's one log: worlds on several threads write to it, so every access takes the lock.
struct LogState {
    std::recursive_mutex lock;
    std::deque<LogEntry> entries;  // the oldest leaves at the front once full
    bool echo = true;
    LogType echoMinimum = LogType::Log;
    Debug::Listener listener;
    static constexpr size_t c_MaxEntries = 10000;
};
// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Log: return "";
        case LogType::Warning: return "warning: ";
        case LogType::Error: return "error: ";
        case LogType::Exception: return "exception: ";
        case LogType::Assert: return "assertion: ";
    }
    return "";
}
}  // namespace

std::string DescribeException(const std::exception& e) { return DemangledName(typeid(e)) + ": " + e.what(); }

// Rethrows to recover the type behind the pointer. A null pointer gives an empty string, so
// LogException on one still stores an entry, with no text.
std::string DescribeException(std::exception_ptr e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return DescribeException(ex);
    } catch (...) {
        return "unknown exception";
    }
}

void Debug::Write(LogType type, std::string message) {
    auto& s = State();
    Listener listener;
    // Copied before `message` is moved into the deque, since the listener needs the text after the
    // lock is released.
    LogEntry entry{type, message};
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        // The comparison relies on the declaration order of LogType: with a minimum of Warning,
        // Log is skipped and Error is printed. Storing ignores both echo settings.
        if (s.echo && type >= s.echoMinimum) std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
        // With 10000 entries held, the oldest goes before the new one joins, so the size stays at
        // 10000.
        if (s.entries.size() >= LogState::c_MaxEntries) s.entries.pop_front();
        s.entries.push_back({type, std::move(message)});
        listener = s.listener;
    }
    if (listener) listener(entry);  // outside the lock: a listener may log
}

void Debug::Log(std::string_view m) { Write(LogType::Log, std::string(m)); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, std::string(m)); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, std::string(m)); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, DescribeException(e)); }
void Debug::LogException(std::exception_ptr e) { Write(LogType::Exception, DescribeException(e)); }
bool Debug::Assert(bool condition, std::string_view message) {
    if (!condition) Write(LogType::Assert, std::string(message));
    return condition;
}
std::vector<LogEntry> Debug::Entries() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return {State().entries.begin(), State().entries.end()};
}
void Debug::Clear() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().entries.clear();
}
int Debug::Count(LogType type, std::string_view part) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    int n = 0;
    for (const auto& e : State().entries)
        if (e.type == type && (part.empty() || e.message.find(part) != std::string::npos)) ++n;
    return n;
}
void Debug::SetEchoToStderr(bool echo) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().echo = echo;
}
void Debug::SetEchoMinimum(LogType minimum) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().echoMinimum = minimum;
}
void Debug::SetListener(Listener listener) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().listener = std::move(listener);
}

}  // namespace Korvan::Engine
