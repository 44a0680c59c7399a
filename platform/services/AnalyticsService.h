#pragma once
// The analytics service: progression and error events appended to a durable queue, one SQLite
// file in the data directory (`<data dir>/analytics.sqlite`). Each Send commits its event before
// it returns, so a crash of the game never loses a sent event. Events sent before Open, or while
// no file can be written, wait in memory and go into the next store that is opened.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Services {

struct AnalyticsEvent;

// Reading an event file failed: missing file, not an event store, or a read error. The message
// names the file and the reason.
class AnalyticsReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnalyticsService {
public:
    enum class Severity { Debug, Info, Warning, Error, Critical };
    enum class ProgressionStatus { Start, Complete, Fail };

    // Opens (creating if needed) the event file and starts a new session id. A damaged file is
    // reported, renamed to `<file>.corrupt-<unix time>` and replaced by a fresh one. Returns false
    // (with an error in the log) when no file could be opened; events then stay in memory.
    static bool Open(const std::filesystem::path& file);
    // An in-memory store (tests).
    static void OpenInMemory();
    // Closes the store; later events wait in memory until the next Open.
    static void Close();
    static bool IsPersistent();
    // Tests: closes the store and forgets the waiting events, the session and the start-up flag.
    static void Reset();

    // The service's start-up: only marks the service as initialized (no event is recorded).
    // Events are accepted before it all the same.
    static void Initialize();
    static bool IsInitialized();

    static void SendErrorEvent(Severity severity, std::string_view message);
    static void SendProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                     std::string_view progression02 = {}, std::string_view progression03 = {},
                                     std::optional<int32_t> score = std::nullopt);

    // Every event of the current store, oldest first, then those still waiting in memory.
    static std::vector<AnalyticsEvent> Events();
    // The events of an event file (opened read-only), oldest first; with `tail`, only the last
    // `*tail` of them. Throws AnalyticsReadError when the file is missing or cannot be read.
    static std::vector<AnalyticsEvent> ReadEvents(const std::filesystem::path& file, std::optional<size_t> tail);
    // One line without a line break. Plain text shows control characters of the message escaped
    // (\n, \t, \xNN); JSON is one object with the keys id, time, session, kind, severity,
    // message, status, progression (array) and score.
    static std::string FormatEvent(const AnalyticsEvent& event, bool json);

    static std::string_view SeverityName(Severity severity);
    static std::string_view StatusName(ProgressionStatus status);
};

struct AnalyticsEvent {
    int64_t id = 0;               // row id in the store; 0 while the event waits in memory
    std::string time;             // UTC, ISO-8601 with milliseconds: 2026-12-22T23:59:01.123Z
    std::string session;          // random id of the store's session
    std::string kind;             // "error" or "progression"
    std::string severity;         // errors: "Debug", "Info", "Warning", "Error", "Critical"
    std::string message;          // errors: the text as sent
    std::string status;           // progression: "start", "complete", "fail"
    std::vector<std::string> progression;  // progression: one to three names
    std::optional<int32_t> score;

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace Korvan::Services
