#pragma once
// Small RAII wrappers over SQLite for the services' on-disk stores. Failures throw SqliteError;
// the services catch them at their public boundary.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Korvan::Services {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_Code(code) {}
    int Code() const { return m_Code; }
    // The file is damaged or is not a database at all.
    bool IsCorruption() const;

private:
    int m_Code;
};

class SqliteDatabase {
public:
    enum class Access { ReadOnly, ReadWriteCreate };
    // Opens `file`; the path ":memory:" with ReadWriteCreate makes an in-memory database.
    SqliteDatabase(const std::filesystem::path& file, Access access);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs fixed SQL (no parameters); returns the first column of the first row, if any.
    std::string Exec(const char* sql);
    sqlite3* Handle() const { return m_Db; }
    [[noreturn]] void Fail(int code, std::string_view what) const;

private:
    sqlite3* m_Db = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void BindText(int index, std::string_view text);
    void BindInt64(int index, int64_t value);
    void BindNull(int index);
    // True while a row is available; false when done. Throws on error.
    bool Step();
    // Makes the statement ready to run again with new bindings.
    void Reset();

    bool IsNull(int column) const;
    int64_t ColumnInt64(int column) const;
    std::string ColumnText(int column) const;

private:
    const SqliteDatabase* m_Db = nullptr;
    sqlite3_stmt* m_Statement = nullptr;
};

}  // namespace Korvan::Services
