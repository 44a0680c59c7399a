#include "platform/engine/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

// The store is one table of key -> (type, value). Every Set is a single autocommit statement, so
// each write is its own atomic transaction. All SQL is fixed text with bound parameters.
//
// Durability: the shipped mode is WAL + synchronous=NORMAL. A commit is in the WAL (written with
// write(2)) when the statement returns, so it survives the game being killed at any moment; the
// WAL is only fsync'ed at checkpoints, which means a power loss or kernel crash may lose the
// last commits (never corrupt the file). FULL would fsync every commit; bench/prefs.cpp measures
// the price of that (about ten times slower per save on ext4) for a guarantee a phone game's level
// counter does not need.
//
// Like the rest of the engine, Prefs is used from the main thread only.

namespace Korvan::Engine {
namespace {

enum class ValueType : int { Int = 0, Float = 1, String = 2 };

enum class OpenOutcome { Ok, Corrupt, Failed };

constexpr int c_BusyTimeoutMs = 2000;

struct Store {
    sqlite3* db = nullptr;
    std::filesystem::path file;  // empty for the in-memory store
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

// Binds a view as TEXT. An empty view may have no data pointer, which SQLite would store as NULL.
void BindText(sqlite3_stmt* st, int index, std::string_view text) {
    sqlite3_bind_text64(st, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Finalize(Store& s);

// Each world has its own store (its own file, or its own in-memory database).
struct WorldStore {
    Store store;
    ~WorldStore() { Finalize(store); }
};
Store& Current() { return World::Current().Context<WorldStore>().store; }

void Finalize(Store& s) {
    for (sqlite3_stmt** st : {&s.set, &s.get, &s.remove, &s.removeAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.file.clear();
}

bool IsCorruptionCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a statement that may return rows and collects the first column of the first row.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Makes the table and statements on an open connection. `problem` tells what failed.
OpenOutcome Prepare(Store& s, std::string& problem) {
    const auto fail = [&](int rc, const char* what) {
        problem = std::string(what) + ": " + sqlite3_errmsg(s.db);
        return IsCorruptionCode(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    };
    int rc = Exec(s.db,
                  "CREATE TABLE IF NOT EXISTS prefs("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail(rc, "cannot create the prefs table");

    struct Sql {
        sqlite3_stmt** target;
        const char* text;
    };
    const Sql statements[] = {
        {&s.set,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&s.get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (const Sql& sql : statements) {
        rc = sqlite3_prepare_v3(s.db, sql.text, -1, SQLITE_PREPARE_PERSISTENT, sql.target, nullptr);
        if (rc != SQLITE_OK) {
            // A `prefs` table of another shape: not a store of ours, so it is set aside like a
            // damaged one.
            problem = std::string("has an unexpected layout: ") + sqlite3_errmsg(s.db);
            return OpenOutcome::Corrupt;
        }
    }
    return OpenOutcome::Ok;
}

OpenOutcome TryOpenFile(Store& s, const std::filesystem::path& file, Prefs::SyncMode mode,
                        std::string& problem) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    const bool existed = std::filesystem::exists(status);
    if (existed && !std::filesystem::is_regular_file(status)) {
        problem = "is not a regular file";
        return OpenOutcome::Corrupt;
    }

    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        problem = std::string("cannot be opened: ") + (s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc));
        Finalize(s);
        return existed && (rc & 0xff) == SQLITE_CANTOPEN ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }
    s.file = file;
    if (sqlite3_db_readonly(s.db, "main") == 1) {
        problem = "is read-only";
        Finalize(s);
        return OpenOutcome::Failed;
    }
    sqlite3_busy_timeout(s.db, c_BusyTimeoutMs);
    // Until the file has passed the checks, closing must not checkpoint: SQLite would delete the
    // -wal of a file it cannot read, and that file is to be kept with the damaged store.
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the file: garbage shows up here as "file is not a database".
    std::string check;
    rc = Exec(s.db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) {
        problem = std::string("cannot be read: ") + sqlite3_errmsg(s.db);
        const OpenOutcome outcome = IsCorruptionCode(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
        Finalize(s);
        return outcome;
    }
    if (check != "ok") {
        problem = "failed the integrity check: " + check;
        Finalize(s);
        return OpenOutcome::Corrupt;
    }

    const char* journal = mode == Prefs::SyncMode::DeleteFull ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL";
    const char* expected = mode == Prefs::SyncMode::DeleteFull ? "delete" : "wal";
    const char* sync = mode == Prefs::SyncMode::WalNormal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    std::string journalMode;
    rc = Exec(s.db, journal, &journalMode);
    if (rc == SQLITE_OK && journalMode != expected) {
        problem = "cannot use journal mode " + std::string(expected) + " (got '" + journalMode + "')";
        Finalize(s);
        return OpenOutcome::Failed;
    }
    if (rc == SQLITE_OK) rc = Exec(s.db, sync);
    if (rc != SQLITE_OK) {
        problem = std::string("cannot be set up: ") + sqlite3_errmsg(s.db);
        const OpenOutcome outcome = IsCorruptionCode(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
        Finalize(s);
        return outcome;
    }

    const OpenOutcome outcome = Prepare(s, problem);
    if (outcome != OpenOutcome::Ok) {
        Finalize(s);
        return outcome;
    }
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Ok;
}

void OpenMemory(Store& s) {
    Finalize(s);
    std::string problem;
    if (sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        Prepare(s, problem) != OpenOutcome::Ok) {
        // Only an out-of-memory condition gets here; the accessors then answer with defaults.
        Debug::LogError("prefs: cannot open an in-memory store: " +
                        (problem.empty() ? std::string(s.db ? sqlite3_errmsg(s.db) : "out of memory") : problem));
        Finalize(s);
    }
}

// `file` as an SQLite URI that opens it without locks or its -wal: how a store is read when its
// directory allows no -shm to be made.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// Reads the store in `file` without writing anything beside it, and copies it into a fresh
// in-memory store. `problem` says why when it cannot.
bool CopyIntoMemory(Store& s, const std::filesystem::path& file, std::string& problem) {
    Finalize(s);
    const auto readable = [&](const std::string& name, int flags) -> sqlite3* {
        sqlite3* db = nullptr;
        std::string check;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK && Exec(db, "PRAGMA quick_check", &check) == SQLITE_OK &&
            check == "ok")
            return db;
        problem = db ? sqlite3_errmsg(db) : "out of memory";
        if (check != "ok" && !check.empty()) problem = "failed the integrity check: " + check;
        sqlite3_close(db);
        return nullptr;
    };
    // The -wal holds the last commits when the game did not end cleanly; only a plain open reads it.
    sqlite3* source = readable(file.string(), SQLITE_OPEN_READONLY);
    if (!source) source = readable(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!source) return false;
    bool copied = sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (copied) {
        sqlite3_backup* backup = sqlite3_backup_init(s.db, "main", source, "main");
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (sqlite3_backup_finish(backup) != SQLITE_OK) copied = false;
        if (!copied) problem = std::string("cannot be copied: ") + sqlite3_errmsg(s.db);
    } else {
        problem = "cannot make an in-memory store";
    }
    sqlite3_close(source);
    if (copied && Prepare(s, problem) != OpenOutcome::Ok) copied = false;
    if (!copied) Finalize(s);
    return copied;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path p = file;
    p += std::string(suffix);
    return p;
}

// Moves a damaged store and its side files to `<file>.corrupt-<unix time>[-n]`. Returns the new
// name of the main file, or empty (with `error` set) when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::filesystem::path aside = WithSuffix(file, ".corrupt-" + std::to_string(now));
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = WithSuffix(file, ".corrupt-" + std::to_string(now) + "-" + std::to_string(n));

    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = "cannot move it aside to '" + aside.string() + "': " + ec.message();
        return {};
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const auto from = WithSuffix(file, side);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        std::filesystem::rename(from, WithSuffix(aside, side), ec);
        if (ec) {
            // A stale side file would be applied to the fresh store; keep going in memory instead.
            error = "cannot move '" + from.string() + "' aside: " + ec.message();
            return {};
        }
    }
    return aside;
}

Store& Ready() {
    Store& s = Current();
    if (!s.db) OpenMemory(s);
    return s;
}

std::string Where(const Store& s) {
    if (s.file.empty()) return "memory";
    std::string where = "'";
    where += s.file.string();
    where += '\'';
    return where;
}

void Write(std::string_view key, ValueType type, const auto& bindValue) {
    Store& s = Ready();
    if (!s.set) return;
    BindText(s.set, 1, key);
    sqlite3_bind_int(s.set, 2, static_cast<int>(type));
    bindValue(s.set, 3);
    const int rc = sqlite3_step(s.set);
    if (rc != SQLITE_DONE)
        Debug::LogError("prefs: cannot save '" + std::string(key) + "' to " + Where(s) + ": " + sqlite3_errmsg(s.db));
    sqlite3_reset(s.set);
    sqlite3_clear_bindings(s.set);
}

// Calls `read(statement)` when `key` holds a value of `type`; returns whether it did.
bool Read(std::string_view key, ValueType type, const auto& read) {
    Store& s = Ready();
    if (!s.get) return false;
    BindText(s.get, 1, key);
    const int rc = sqlite3_step(s.get);
    bool found = false;
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(s.get, 0) == static_cast<int>(type)) {
            read(s.get);
            found = true;
        }
    } else if (rc != SQLITE_DONE) {
        Debug::LogError("prefs: cannot read '" + std::string(key) + "' from " + Where(s) + ": " + sqlite3_errmsg(s.db));
    }
    sqlite3_reset(s.get);
    sqlite3_clear_bindings(s.get);
    return found;
}

bool HasRow(std::string_view key) {
    Store& s = Ready();
    if (!s.get) return false;
    BindText(s.get, 1, key);
    const bool found = sqlite3_step(s.get) == SQLITE_ROW;
    sqlite3_reset(s.get);
    sqlite3_clear_bindings(s.get);
    return found;
}

void RunDelete(sqlite3_stmt* st, std::string_view key, bool bindKey) {
    Store& s = Current();
    if (!st) return;
    if (bindKey) BindText(st, 1, key);
    if (sqlite3_step(st) != SQLITE_DONE)
        Debug::LogError("prefs: cannot delete " + (bindKey ? "'" + std::string(key) + "'" : std::string("all keys")) +
                        " in " + Where(s) + ": " + sqlite3_errmsg(s.db));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& file) { return Open(file, SyncMode::WalNormal); }

bool Prefs::Open(const std::filesystem::path& file, SyncMode mode) {
    Store& s = Current();
    Finalize(s);

    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            Debug::LogError("prefs: cannot create the directory '" + file.parent_path().string() +
                            "' for '" + file.string() + "': " + ec.message() +
                            "; settings are kept in memory and will not be saved");
            OpenMemory(s);
            return false;
        }
    }

    std::string problem;
    OpenOutcome outcome = TryOpenFile(s, file, mode, problem);
    if (outcome == OpenOutcome::Corrupt) {
        std::string moveError;
        const auto aside = MoveAside(file, moveError);
        if (aside.empty()) {
            Debug::LogError("prefs: '" + file.string() + "' " + problem + "; " + moveError +
                            "; settings are kept in memory and will not be saved");
            OpenMemory(s);
            return false;
        }
        Debug::LogError("prefs: '" + file.string() + "' " + problem + "; moved it aside to '" + aside.string() +
                        "' and started a fresh store");
        outcome = TryOpenFile(s, file, mode, problem);
    }
    if (outcome != OpenOutcome::Ok) {
        // A store that can be read but not written (a read-only file or directory): play with
        // what it holds rather than throw the player's progress away.
        std::string readProblem;
        if (std::filesystem::is_regular_file(file, ec) && CopyIntoMemory(s, file, readProblem)) {
            Debug::LogWarning("prefs: '" + file.string() + "' " + problem +
                              "; playing with the saved progress and settings, but changes will not be saved");
            return false;
        }
        Debug::LogError("prefs: '" + file.string() + "' " + problem +
                        "; settings are kept in memory and will not be saved");
        OpenMemory(s);
        return false;
    }
    return true;
}

bool Prefs::OpenReadOnly(const std::filesystem::path& file) {
    Store& s = Current();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        OpenMemory(s);  // nothing saved yet: a fresh store, as Open would start
        return true;
    }
    std::string problem;
    if (CopyIntoMemory(s, file, problem)) return true;
    Debug::LogError("prefs: '" + file.string() + "' cannot be read (" + problem + "); settings start fresh and will not be saved");
    OpenMemory(s);
    return false;
}

void Prefs::OpenInMemory() { OpenMemory(Current()); }

void Prefs::Close() { Finalize(Current()); }

bool Prefs::IsPersistent() { return Current().db && !Current().file.empty(); }

std::filesystem::path Prefs::Path() { return Current().file; }

void Prefs::SetInt(std::string_view key, int32_t value) {
    Write(key, ValueType::Int, [value](sqlite3_stmt* st, int i) { sqlite3_bind_int(st, i, value); });
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    int32_t value = defaultValue;
    Read(key, ValueType::Int, [&](sqlite3_stmt* st) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            value = static_cast<int32_t>(v);
    });
    return value;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Write(key, ValueType::Float, [value](sqlite3_stmt* st, int i) { sqlite3_bind_double(st, i, value); });
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    float value = defaultValue;
    Read(key, ValueType::Float, [&](sqlite3_stmt* st) {
        // SQLite stores a NaN as NULL.
        value = sqlite3_column_type(st, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                          : static_cast<float>(sqlite3_column_double(st, 1));
    });
    return value;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Write(key, ValueType::String, [value](sqlite3_stmt* st, int i) {
        BindText(st, i, value);
    });
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    Read(key, ValueType::String, [&](sqlite3_stmt* st) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 1));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    });
    return value;
}

bool Prefs::HasKey(std::string_view key) { return HasRow(key); }

void Prefs::DeleteKey(std::string_view key) { RunDelete(Ready().remove, key, true); }

void Prefs::DeleteAll() { RunDelete(Ready().removeAll, {}, false); }

void Prefs::Save() {}

}  // namespace Korvan::Engine
