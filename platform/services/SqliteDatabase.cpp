/*
 * Wraps SQLite connections and prepared statements so that their handles are released by
 * destructors and failures to open, prepare or step become exceptions. A statement is prepared
 * against a database, bound, stepped through its rows and reset for another run. It keeps a
 * pointer to its database for error texts, so the database must outlive it.
 */
#include "platform/services/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace Korvan::Services {

bool SqliteError::IsCorruption() const {
    // Extended result codes keep the primary code in the low byte: 267 & 0xff = 11, which is
    // SQLITE_CORRUPT.
    const int primary = m_Code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Access access) {
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(file.c_str(), &m_Db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that must be closed, as the destructor does
        // not run after a throw. The message is copied first because closing frees it.
        const std::string message = m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(rc);
        sqlite3_close(m_Db);
        m_Db = nullptr;
        throw SqliteError(rc, message);
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_Db, 2000);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(m_Db); }

void SqliteDatabase::Fail(int code, std::string_view what) const {
    throw SqliteError(code, std::string(what) + ": " + sqlite3_errmsg(m_Db));
}

// Steps only once, so it suits a single statement whose first row is enough. No row and a NULL
// value both give an empty string.
std::string SqliteDatabase::Exec(const char* sql) {
    SqliteStatement statement(*this, sql);
    return statement.Step() ? statement.ColumnText(0) : std::string();
}

SqliteStatement::SqliteStatement(const SqliteDatabase& db, const char* sql) : m_Db(&db) {
    const int rc = sqlite3_prepare_v2(db.Handle(), sql, -1, &m_Statement, nullptr);
    if (rc != SQLITE_OK) db.Fail(rc, "cannot prepare a statement");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_Statement); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_Db(std::exchange(other.m_Db, nullptr)), m_Statement(std::exchange(other.m_Statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_Statement);
        m_Db = std::exchange(other.m_Db, nullptr);
        m_Statement = std::exchange(other.m_Statement, nullptr);
    }
    return *this;
}

// Parameter indexes start at 1, column indexes at 0. SQLITE_TRANSIENT makes SQLite copy the text,
// so the view may end right after the call.
void SqliteStatement::BindText(int index, std::string_view text) {
    // An empty view may carry no pointer, which SQLite would store as NULL.
    sqlite3_bind_text64(m_Statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void SqliteStatement::BindInt64(int index, int64_t value) { sqlite3_bind_int64(m_Statement, index, value); }

void SqliteStatement::BindNull(int index) { sqlite3_bind_null(m_Statement, index); }

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(m_Statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Built before Reset, whose calls could replace the connection's error text.
    const SqliteError error(rc, std::string("statement failed: ") + sqlite3_errmsg(m_Db->Handle()));
    Reset();
    throw error;
}

void SqliteStatement::Reset() {
    sqlite3_reset(m_Statement);
    // sqlite3_reset keeps old bindings; clearing them makes a parameter not bound again NULL.
    sqlite3_clear_bindings(m_Statement);
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(m_Statement, column) == SQLITE_NULL; }

int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(m_Statement, column); }

std::string SqliteStatement::ColumnText(int column) const {
    // The pointer is fetched before the size, since the fetch may convert the value and change its
    // length. Using the size keeps embedded zero bytes.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(m_Statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_Statement, column))) : std::string();
}

}  // namespace Korvan::Services
