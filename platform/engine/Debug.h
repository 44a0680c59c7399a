#pragma once
// The engine's log and assertion facility. Messages go to a sink that tests can read and, unless
// silenced, to stderr.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

struct LogEntry {
    LogType type;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::exception_ptr e);
    // A failed assertion logs and the caller goes on.
    static bool Assert(bool condition, std::string_view message = "Assertion failed");

    // All entries since the last Clear (kept in memory, newest last).
    static std::vector<LogEntry> Entries();  // a copy: other threads may log meanwhile
    static void Clear();
    // Count of entries of a type whose message contains `part` (empty: all of that type).
    static int Count(LogType type, std::string_view part = {});
    static bool Contains(LogType type, std::string_view part) { return Count(type, part) > 0; }

    static void SetEchoToStderr(bool echo);
    // Only entries of this type or more severe go to stderr (Log < Warning < Error, Exception, Assert).
    static void SetEchoMinimum(LogType minimum);
    // Extra listener (for example the app's console); called after the entry is stored.
    using Listener = std::function<void(const LogEntry&)>;
    static void SetListener(Listener listener);

private:
    static void Write(LogType type, std::string message);
};

// Text of an exception for reports: type name and message.
std::string DescribeException(const std::exception& e);
std::string DescribeException(std::exception_ptr e);

}  // namespace Korvan::Engine
