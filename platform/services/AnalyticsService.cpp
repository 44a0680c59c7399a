/*
 * Records error and progression events in an SQLite table and holds them in memory while no table
 * can take them. Both send methods build an event and pass it to Append, which stamps time and
 * session, retries whatever is waiting and then inserts the new one. Opening a store checks the
 * file, prepares the insert statement and saves the waiting events. Reading goes through Select
 * for the current store and for a separate file alike. State belongs to the current world, so a
 * world must exist before the calls that use it.
 */
#include "platform/services/AnalyticsService.h"
#include "platform/engine/World.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sqlite3.h>

#include "platform/engine/Debug.h"
#include "platform/services/SqliteDatabase.h"

// The queue is one table; every insert is an autocommit statement in a WAL database with
// synchronous=NORMAL: committed (in the WAL) when Send returns, so it survives the process being
// killed. Only a power loss may lose the last events. All SQL is fixed text with bound parameters.

namespace Korvan::Services {
namespace {

using Engine::Debug;

// Bounds the memory used while no store accepts events; KeepInMemory enforces it.
constexpr size_t c_MaxEventsInMemory = 10000;

// AUTOINCREMENT ids only grow and are not reused, so ordering by id is ordering by insertion. The
// columns after kind are nullable because an error and a progression event each fill only their
// own.
constexpr const char* c_CreateTable =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, session TEXT NOT NULL, kind TEXT NOT NULL, "
    "severity TEXT, message TEXT, status TEXT, p1 TEXT, p2 TEXT, p3 TEXT, score INTEGER)";
// The parameter numbers are the indexes Insert binds, so a new column means changing both. The id
// is left out for SQLite to assign.
constexpr const char* c_Insert =
    "INSERT INTO events(time, session, kind, severity, message, status, p1, p2, p3, score) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
// Select reads these columns by position, 0 for id up to 10 for score, so their order must match
// it.
constexpr const char* c_SelectColumns = "id, time, session, kind, severity, message, status, p1, p2, p3, score";

// The insert statement is prepared on db and must go first. Members are destroyed in reverse
// order, so keeping insert declared after db ensures that on destruction.
struct AnalyticsState {
    std::unique_ptr<SqliteDatabase> db;
    std::filesystem::path file;  // empty for the in-memory store
    SqliteStatement insert;
    std::vector<AnalyticsEvent> waiting;  // not yet in any store, oldest first
    size_t dropped = 0;
    std::string session;
    bool storeOpened = false;  // a store was opened before in this process
    bool initialized = false;
    bool reporting = false;  // a failure is being logged; a log listener may send events again
};

// Per world: two games in one process keep apart.
AnalyticsState& State() { return Engine::World::Current().Context<AnalyticsState>(); }

// Keeps the low 48 bits of a 64-bit random number as exactly 12 hex digits, zero-padded; the 13th
// character is the terminator.
std::string NewSessionId() {
    std::random_device device;
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    char text[13];
    std::snprintf(text, sizeof text, "%012llx",
                  static_cast<unsigned long long>(random() & 0xffffffffffffULL));
    return text;
}

// UTC time with milliseconds. A count of 5007 ms splits into second 5 and the suffix ".007Z". The
// date and time part has a fixed width for four-digit years, so the texts also sort by time.
std::string NowIso8601() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

// Logging can call back into this service through a log listener. A failure during that nested
// call returns here without logging, which stops endless recursion; Append still keeps the nested
// event in memory.
void ReportFailure(const std::string& message) {
    AnalyticsState& s = State();
    if (s.reporting) return;
    s.reporting = true;
    Debug::LogError(message);
    s.reporting = false;
}

void KeepInMemory(AnalyticsEvent event) {
    AnalyticsState& s = State();
    // At the limit the oldest event makes room for the new one.
    if (s.waiting.size() >= c_MaxEventsInMemory) {
        s.waiting.erase(s.waiting.begin());
        // Only the first drop warns, when the count goes from 0 to 1. Later drops are just
        // counted, until Reset clears the count.
        if (s.dropped++ == 0)
            Debug::LogWarning("analytics: more than " + std::to_string(c_MaxEventsInMemory) +
                              " events wait in memory; dropping the oldest");
    }
    s.waiting.push_back(std::move(event));
}

// NULL means the field does not apply to this event, which stays distinct from a text that is
// present but empty.
void BindOptionalText(SqliteStatement& st, int index, const std::string& text, bool present) {
    if (present)
        st.BindText(index, text);
    else
        st.BindNull(index);
}

// Binds all ten parameters for every event, so no value from the previous one is left in the
// reused statement. Callers handle SqliteError and decide where the event goes.
void Insert(AnalyticsState& s, const AnalyticsEvent& e) {
    const bool isError = e.kind == "error";
    s.insert.BindText(1, e.time);
    s.insert.BindText(2, e.session);
    s.insert.BindText(3, e.kind);
    BindOptionalText(s.insert, 4, e.severity, isError);
    BindOptionalText(s.insert, 5, e.message, isError);
    BindOptionalText(s.insert, 6, e.status, !isError);
    // Names take parameters 7 to 9. Two names fill 7 and 8 and leave 9 NULL; an empty name between
    // two others is stored as empty text, not NULL.
    for (int i = 0; i < 3; ++i) {
        const bool present = static_cast<size_t>(i) < e.progression.size();
        BindOptionalText(s.insert, 7 + i, present ? e.progression[i] : std::string(), present);
    }
    if (e.score)
        s.insert.BindInt64(10, *e.score);
    else
        s.insert.BindNull(10);
    s.insert.Step();
    s.insert.Reset();
}

// Moves the waiting events into the store in one transaction; on failure they keep waiting.
void FlushWaiting(AnalyticsState& s) {
    if (!s.db || s.waiting.empty()) return;
    try {
        // Takes the write lock at once, so a database locked by another writer fails here, before
        // any event is inserted.
        s.db->Exec("BEGIN IMMEDIATE");
        try {
            for (const AnalyticsEvent& e : s.waiting) Insert(s, e);
            s.db->Exec("COMMIT");
        } catch (...) {
            // Undoes the events already inserted, then passes the error on. Without this the next
            // attempt would store them twice.
            s.db->Exec("ROLLBACK");
            throw;
        }
        // Reached only after COMMIT, so an event leaves memory once it is in the store. The
        // failure below is reported after the loop has ended, because a log listener may send
        // events and change the list.
        s.waiting.clear();
    } catch (const SqliteError& error) {
        ReportFailure("analytics: cannot save " + std::to_string(s.waiting.size()) + " waiting events to '" +
                      s.file.string() + "': " + error.what());
    }
}

// The time is taken here, so an event that waits in memory keeps the moment it was sent. Each call
// retries the waiting events first, so a store that recovers catches up on the next send.
void Append(AnalyticsEvent event) {
    AnalyticsState& s = State();
    if (s.session.empty()) s.session = NewSessionId();
    event.time = NowIso8601();
    event.session = s.session;
    if (!s.db) {
        KeepInMemory(std::move(event));
        return;
    }
    FlushWaiting(s);
    if (!s.waiting.empty()) {  // keep the order: behind the ones that could not be saved
        KeepInMemory(std::move(event));
        return;
    }
    try {
        Insert(s, event);
    } catch (const SqliteError& error) {
        // A failed insert does not lose the event: it becomes the first to wait, and the next
        // Append tries it again.
        ReportFailure("analytics: cannot save an event to '" + s.file.string() + "': " + error.what());
        KeepInMemory(std::move(event));
    }
}

// Appends to the name itself, with no separator: "events.db" and "-wal" give "events.db-wal",
// where operator/ would name a child.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Renames a damaged file and its side files to `<file>.corrupt-<unix time>[-n]`.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside = WithSuffix(file, ".corrupt-" + std::to_string(now));
    // Looks for a free name, adding -2, -3 and so on, since rename can replace an existing file.
    // symlink_status does not follow links, so a dangling link counts as taken.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside)); ++n)
        aside = WithSuffix(file, ".corrupt-" + std::to_string(now) + "-" + std::to_string(n));
    std::filesystem::rename(file, aside);
    // The side files take the new base name plus their usual suffix, so SQLite still pairs them
    // with the damaged file. Left behind, an old -wal would lie beside the fresh database of the
    // same name.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const auto from = WithSuffix(file, side);
        if (std::filesystem::exists(std::filesystem::symlink_status(from)))
            std::filesystem::rename(from, WithSuffix(aside, side));
    }
    return aside;
}

// Returns a database that has passed its check and has the table. The check comes before the
// journal mode and the table, so a damaged file is refused before these steps write to it. On a
// throw the unique_ptr closes the database.
std::unique_ptr<SqliteDatabase> OpenStore(const std::filesystem::path& file) {
    auto db = std::make_unique<SqliteDatabase>(file, SqliteDatabase::Access::ReadWriteCreate);
    // No checkpoint on close until the file has passed the checks: SQLite would delete the -wal
    // of a file it cannot read, and that belongs with the damaged file.
    sqlite3_db_config(db->Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::string check = db->Exec("PRAGMA quick_check");
    // Damage found by the check is raised as SQLITE_CORRUPT, so Open can tell it from other
    // errors.
    if (check != "ok") throw SqliteError(SQLITE_CORRUPT, "failed the integrity check: " + check);
    // An in-memory database cannot use WAL and would fail the mode test below.
    if (file != ":memory:") {
        const std::string mode = db->Exec("PRAGMA journal_mode=WAL");
        if (mode != "wal") throw SqliteError(SQLITE_ERROR, "cannot use journal mode wal (got '" + mode + "')");
        db->Exec("PRAGMA synchronous=NORMAL");
    }
    db->Exec(c_CreateTable);
    // The file is sound, so closing may checkpoint the WAL into it again.
    sqlite3_db_config(db->Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
}

// Makes `db` the current store, then saves the events waiting in memory. Each store opened gets
// a new session id; events sent before the first one share that first session.
void Install(std::unique_ptr<SqliteDatabase> db, const std::filesystem::path& file) {
    AnalyticsState& s = State();
    // Prepared before the state takes the database over; if this throws, there is still no current
    // store. Moving the unique_ptr leaves the database at the same address, so the statement stays
    // valid.
    s.insert = SqliteStatement(*db, c_Insert);
    s.db = std::move(db);
    s.file = file;
    // The first store keeps an id that Append already made; later stores replace it. Waiting
    // events keep the id they were stamped with.
    if (s.storeOpened || s.session.empty()) s.session = NewSessionId();
    s.storeOpened = true;
    FlushWaiting(s);
}

// Returns events oldest first. With a tail, the inner query takes the newest rows and the outer
// one turns them round: of ids 1 to 5, a tail of 2 picks 5, 4 and returns 4, 5.
std::vector<AnalyticsEvent> Select(SqliteDatabase& db, std::optional<size_t> tail) {
    const std::string all = std::string("SELECT ") + c_SelectColumns + " FROM events";
    const std::string sql = tail ? "SELECT * FROM (" + all + " ORDER BY id DESC LIMIT ?1) ORDER BY id"
                                 : all + " ORDER BY id";
    SqliteStatement st(db, sql.c_str());
    // Clamped because a larger count would turn negative in the cast, and SQLite reads a negative
    // LIMIT as no limit.
    if (tail) st.BindInt64(1, static_cast<int64_t>(std::min<size_t>(*tail, INT64_MAX)));
    std::vector<AnalyticsEvent> events;
    while (st.Step()) {
        AnalyticsEvent e;
        e.id = st.ColumnInt64(0);
        e.time = st.ColumnText(1);
        e.session = st.ColumnText(2);
        e.kind = st.ColumnText(3);
        e.severity = st.ColumnText(4);
        e.message = st.ColumnText(5);
        e.status = st.ColumnText(6);
        // Finds the last name that is not NULL, so trailing gaps vanish while inner ones keep
        // their place: a, NULL, NULL gives one entry and a, NULL, c gives three.
        int last = -1;
        for (int i = 0; i < 3; ++i)
            if (!st.IsNull(7 + i)) last = i;
        for (int i = 0; i <= last; ++i) e.progression.push_back(st.ColumnText(7 + i));
        // A NULL score stays unset, which differs from a score of 0.
        if (!st.IsNull(10)) e.score = static_cast<int32_t>(st.ColumnInt64(10));
        events.push_back(std::move(e));
    }
    return events;
}

// Keeps a formatted event on one line. Bytes from 0x80 up pass unchanged, so UTF-8 text survives.
std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; a byte from 0x80 up would then be negative and count as below
        // 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7f) {
            // Holds a backslash, x, two digits and the terminator, as in \x1b.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else
            out += c;
    }
    return out;
}

}  // namespace

// Closes the current store first, so a failed Open leaves none and later events wait in memory.
// Returns false after reporting the reason; waiting events go to the next store that opens.
bool AnalyticsService::Open(const std::filesystem::path& file) {
    Close();
    const auto fail = [&](const std::string& why) {
        ReportFailure("analytics: '" + file.string() + "' " + why + "; events are kept in memory");
        return false;
    };
    std::error_code ec;
    // A bare file name has no parent, so there is no directory to create.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return fail("cannot be created: directory '" + file.parent_path().string() + "': " + ec.message());
    }
    try {
        // The inner handler deals with damage and tries once more. An exception thrown inside it,
        // from the rename or the second attempt, goes to the outer handler, so there is no third
        // try.
        try {
            Install(OpenStore(file), file);
        } catch (const SqliteError& error) {
            // Other errors leave the file where it is. By the time this handler runs, unwinding
            // has closed the failed database, so its files can be renamed.
            if (!error.IsCorruption()) throw;
            const auto aside = MoveAside(file);
            ReportFailure("analytics: '" + file.string() + "' is damaged (" + error.what() + "); moved it aside to '" +
                          aside.string() + "' and started a fresh event file");
            Install(OpenStore(file), file);
        }
    } catch (const std::exception& error) {  // SqliteError or a failed rename
        return fail(std::string("cannot be opened: ") + error.what());
    }
    return true;
}

// The empty path marks the store as not persistent. Unlike Open, this lets exceptions reach the
// caller.
void AnalyticsService::OpenInMemory() {
    Close();
    Install(OpenStore(":memory:"), {});
}

// The statement goes before its database, since SQLite does not fully close a connection that
// still has one. Waiting events and the session id stay, so events sent between two stores are
// carried over.
void AnalyticsService::Close() {
    AnalyticsState& s = State();
    s.insert = SqliteStatement();
    s.db.reset();
    s.file.clear();
}

// Also forgets waiting events and the session. Close must come first: the assignment replaces
// members in declaration order, db before insert, which would otherwise close the database under
// its statement.
void AnalyticsService::Reset() {
    Close();
    State() = AnalyticsState{};
}

bool AnalyticsService::IsPersistent() { return State().db && !State().file.empty(); }

// Sets only the flag that IsInitialized reports; sending does not depend on it.
void AnalyticsService::Initialize() { State().initialized = true; }

bool AnalyticsService::IsInitialized() { return State().initialized; }

// The kind text matters beyond the label: Insert and FormatEvent choose the fields by comparing it
// with "error".
void AnalyticsService::SendErrorEvent(Severity severity, std::string_view message) {
    AnalyticsEvent e;
    e.kind = "error";
    e.severity = SeverityName(severity);
    e.message = message;
    Append(std::move(e));
}

void AnalyticsService::SendProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                            std::string_view progression02, std::string_view progression03,
                                            std::optional<int32_t> score) {
    AnalyticsEvent e;
    e.kind = "progression";
    e.status = StatusName(status);
    const std::string_view names[] = {progression01, progression02, progression03};
    // Counts up to the last name that is not empty, and at least one. "w1", "", "boss" keeps three
    // names, the middle one empty; "w1", "", "" keeps one.
    size_t count = 1;
    for (size_t i = 1; i < 3; ++i)
        if (!names[i].empty()) count = i + 1;
    for (size_t i = 0; i < count; ++i) e.progression.emplace_back(names[i]);
    e.score = score;
    Append(std::move(e));
}

// Stored events come first, then those still waiting, which matches sending order because Append
// queues new events behind waiting ones. If the read fails, the waiting events are still returned.
std::vector<AnalyticsEvent> AnalyticsService::Events() {
    AnalyticsState& s = State();
    std::vector<AnalyticsEvent> events;
    if (s.db) {
        try {
            events = Select(*s.db, std::nullopt);
        } catch (const SqliteError& error) {
            ReportFailure(std::string("analytics: cannot read the events: ") + error.what());
        }
    }
    events.insert(events.end(), s.waiting.begin(), s.waiting.end());
    return events;
}

// Opens its own read-only connection and touches no world state, so it needs no open store. Either
// failure reaches the caller as AnalyticsReadError.
std::vector<AnalyticsEvent> AnalyticsService::ReadEvents(const std::filesystem::path& file,
                                                         std::optional<size_t> tail) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw AnalyticsReadError("no analytics events at '" + file.string() + "': the file does not exist");
    try {
        SqliteDatabase db(file, SqliteDatabase::Access::ReadOnly);
        return Select(db, tail);
    } catch (const SqliteError& error) {
        throw AnalyticsReadError("cannot read analytics events from '" + file.string() + "': " + error.what());
    }
}

std::string AnalyticsService::FormatEvent(const AnalyticsEvent& e, bool json) {
    if (json) {
        // Every object has the same keys, with null where a field does not apply to the kind. The
        // dump below has no indentation, so each event is a single line.
        nlohmann::json j = {{"id", e.id}, {"time", e.time}, {"session", e.session}, {"kind", e.kind}};
        const bool isError = e.kind == "error";
        j["severity"] = isError ? nlohmann::json(e.severity) : nlohmann::json(nullptr);
        j["message"] = isError ? nlohmann::json(e.message) : nlohmann::json(nullptr);
        j["status"] = isError ? nlohmann::json(nullptr) : nlohmann::json(e.status);
        j["progression"] = e.progression;
        j["score"] = e.score ? nlohmann::json(*e.score) : nlohmann::json(nullptr);
        // Messages are exception texts and may hold bytes that are not UTF-8.
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    std::string line = e.time + "  s=" + e.session + "  " + e.kind + " ";
    if (e.kind == "error") {
        line += e.severity + ": " + EscapeControls(e.message);
    } else {
        line += e.status + " ";
        // Names are joined by slashes: "world1" and "level2" with score 120 end the line as
        // "world1/level2  score=120".
        for (size_t i = 0; i < e.progression.size(); ++i) line += (i ? "/" : "") + EscapeControls(e.progression[i]);
        if (e.score) line += "  score=" + std::to_string(*e.score);
    }
    return line;
}

// These texts are stored in the database, so renaming one leaves older rows with the former
// spelling. The return after the switch covers values outside the enumerators.
std::string_view AnalyticsService::SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Debug: return "Debug";
        case Severity::Info: return "Info";
        case Severity::Warning: return "Warning";
        case Severity::Error: return "Error";
        case Severity::Critical: return "Critical";
    }
    return "Unknown";
}

// Stored in the status column, so the spelling matters to existing rows here too.
std::string_view AnalyticsService::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

}  // namespace Korvan::Services
