/*
 * Checks the Prefs store against real SQLite files: values by type, reopening, recovery from
 * damaged files, the fallback to memory and the read-only mode. Tests write through Prefs and then
 * look at the result from outside, as raw bytes or through a separate SQLite connection, so the
 * file checks do not lean on Prefs reading back its own work. Errors are observed through the
 * Debug log, which is cleared before a test so that counts start from zero. Prefs is one shared
 * store, so a test closes it before querying the file directly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <set>
#include <limits>

#include "platform/engine/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "tests/platform/prefs/TempDirectory.h"

namespace Korvan::Engine {
namespace {

using Tests::FilesStartingWith;
using Tests::ReadBytes;
using Tests::TempDirectory;
using Tests::WriteBytes;

constexpr const char* c_Key = "SucceedLevelIndexKey";

// Gives the first column of the first row. The connection is read-only, so the check itself cannot
// create or repair the file. A failed open or query gives an empty string, which then fails the
// comparison with "wal" or "ok".
std::string QueryText(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // branch; closing null does nothing. The statement has to be finalized first, or the close is
    // refused.
    sqlite3_close(db);
    return result;
}

// TearDown runs before the members are destroyed, so the store is closed while its world still
// exists and before m_Dir removes the files under it.
class PrefsStore : public ::testing::Test {
protected:
    Korvan::Engine::World m_World;  // the services keep their state in a world
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::Clear();
    }
    void TearDown() override { Prefs::Close(); }
    TempDirectory m_Dir;
};

TEST_F(PrefsStore, EachTypeRoundTripsAndOtherTypesAnswerTheDefault) {
    Prefs::OpenInMemory();
    // The explicit length keeps the embedded NUL; built from the literal alone, the string would
    // end after "a".
    const std::string withNul("a\0b", 3);
    // The quote and bracket would end a literal if the key were pasted into SQL text. Reading it
    // back shows that it travels as data.
    const std::string sqlLike = "x'); DROP TABLE prefs; --";
    Prefs::SetInt("int", std::numeric_limits<int32_t>::min());
    Prefs::SetFloat("float", -2.5f);
    Prefs::SetString("string", withNul);
    Prefs::SetString(sqlLike, "still a key");
    // The empty string is a key like others, not a sign for "no key".
    Prefs::SetInt("", 7);

    EXPECT_EQ(Prefs::GetInt("int", 1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Prefs::GetFloat("float", 1), -2.5f);
    EXPECT_EQ(Prefs::GetString("string", "d"), withNul);
    EXPECT_EQ(Prefs::GetString(sqlLike), "still a key");
    EXPECT_EQ(Prefs::GetInt(""), 7);

    // A key holds one type; asking for another answers the default.
    EXPECT_EQ(Prefs::GetInt("float", 11), 11);
    EXPECT_EQ(Prefs::GetInt("string", 12), 12);
    EXPECT_EQ(Prefs::GetFloat("int", 13.0f), 13.0f);
    EXPECT_EQ(Prefs::GetString("int", "def"), "def");
    EXPECT_EQ(Prefs::GetInt("missing", 14), 14);

    // Setting another type replaces the value and its type.
    Prefs::SetString("int", "now text");
    EXPECT_EQ(Prefs::GetInt("int", 15), 15);
    EXPECT_EQ(Prefs::GetString("int"), "now text");

    // SQLite turns a NaN bound as a real number into NULL, so this value does not survive by
    // itself. It is tested with isnan because NaN is unequal even to itself.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 0)));
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(PrefsStore, WorksInMemoryWithoutOpen) {
    EXPECT_FALSE(Prefs::HasKey(c_Key));
    Prefs::SetInt(c_Key, 3);
    EXPECT_EQ(Prefs::GetInt(c_Key), 3);
    EXPECT_FALSE(Prefs::IsPersistent());
    EXPECT_TRUE(Prefs::Path().empty());
}

TEST_F(PrefsStore, FileKeepsValuesAcrossReopenAndDeletesStick) {
    const auto file = m_Dir / "data" / "prefs.sqlite";  // the directory is created
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_TRUE(Prefs::IsPersistent());
    EXPECT_EQ(Prefs::Path(), file);
    Prefs::SetInt(c_Key, 4);
    Prefs::SetFloat("volume", 0.75f);
    Prefs::SetString("nikename", "Ada");
    Prefs::SetInt("gone", 1);
    // Written and deleted before the close, so its absence after reopening shows that the deletion
    // reached the file too.
    Prefs::DeleteKey("gone");
    Prefs::Close();

    // WAL mode is recorded in the database file, so a fresh connection still reports it after
    // Prefs has closed.
    EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "wal");
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt(c_Key), 4);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::GetString("nikename"), "Ada");
    EXPECT_TRUE(Prefs::HasKey("nikename"));
    EXPECT_FALSE(Prefs::HasKey("gone"));

    Prefs::DeleteAll();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_FALSE(Prefs::HasKey(c_Key));
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

// `damage` receives the path the store will be opened at and must leave something there that
// cannot be used as a store.
struct DamagedFileCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    const char* problem;  // part of the error message
};

// The 400 entries hold 18,290 bytes of keys and values, more than four pages of 4096 bytes, so
// there are pages beyond the first to damage. Closing moves the contents of the -wal into the main
// file, where ReadBytes finds them.
void WriteStoreWithManyKeys(const std::filesystem::path& file) {
    Prefs::Open(file);
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    Prefs::SetInt(c_Key, 9);
    Prefs::Close();
}

const DamagedFileCase c_DamagedFiles[] = {
    {"garbage", [](const auto& f) { WriteBytes(f, "this is not a database, just some garbage bytes\x01\x02\xff"); },
     "not a database"},
    {"header then garbage",
     [](const auto& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a')); },
     "not a database"},
    {"damaged page",
     [](const auto& f) {
         WriteStoreWithManyKeys(f);
         std::string bytes = ReadBytes(f);
         // The bytes overwritten are 8192 to 8255, the start of the third page, so the file must
         // reach past it. The first page stays whole: the file still looks like a database and the
         // damage shows deeper in.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = '\x7f';
         WriteBytes(f, bytes);
     },
     "malformed"},
    {"other layout",
     [](const auto& f) {
         // A sound SQLite database whose table has the right name but other columns, so the layout
         // check has to refuse it rather than SQLite.
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     "unexpected layout"},
    {"a directory", [](const auto& f) { std::filesystem::create_directory(f); }, "not a regular file"},
};

TEST_F(PrefsStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const auto& c : c_DamagedFiles) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        const auto file = dir / "prefs.sqlite";
        c.damage(file);
        const bool isFile = std::filesystem::is_regular_file(file);
        const std::string original = isFile ? ReadBytes(file) : std::string();
        // Planted after the damage, since that step may itself open and close a store here. SQLite
        // finds a -wal by the database's name, so one left behind would sit beside the fresh
        // store.
        WriteBytes(dir / "prefs.sqlite-wal", "stale wal");
        Debug::Clear();

        EXPECT_TRUE(Prefs::Open(file));

        EXPECT_EQ(Debug::Count(LogType::Error), 1);
        EXPECT_TRUE(Debug::Contains(LogType::Error, file.string()));
        EXPECT_TRUE(Debug::Contains(LogType::Error, c.problem)) << Debug::Entries().back().message;
        // The file keeps its bytes under the new name, and its -wal goes with it.
        const auto aside = FilesStartingWith(dir.Path(), "prefs.sqlite.corrupt-");
        // The list is sorted and a name comes before the same name with "-wal" added, so the front
        // entry is the main file.
        ASSERT_FALSE(aside.empty());
        const auto moved = aside.front();
        EXPECT_TRUE(Debug::Contains(LogType::Error, moved.string()));
        if (isFile) {
            EXPECT_EQ(ReadBytes(moved), original);
        }
        EXPECT_EQ(ReadBytes(moved.string() + "-wal"), "stale wal");

        EXPECT_FALSE(Prefs::HasKey(c_Key));
        Prefs::SetInt(c_Key, 2);
        // Reopening tells a fresh store on disk from one that merely fell back to memory.
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Prefs::GetInt(c_Key), 2);
        Prefs::Close();
        EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
    }
}

TEST_F(PrefsStore, SecondDamageInTheSameSecondGetsItsOwnName) {
    const auto file = m_Dir / "prefs.sqlite";
    WriteBytes(file, "garbage one");
    Prefs::Open(file);
    Prefs::Close();
    WriteBytes(file, "garbage two");
    Prefs::Open(file);
    const auto aside = FilesStartingWith(m_Dir.Path(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, because the sorted names need not follow the order in which the files
    // were moved.
    std::set<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"garbage one", "garbage two"}));
}

TEST_F(PrefsStore, UnwritableDirectoryFallsBackToMemory) {
    // A regular file stands where the directory should be. This blocks the path even for root,
    // whom permission bits would not stop.
    WriteBytes(m_Dir / "not-a-dir", "x");
    const auto file = m_Dir / "not-a-dir" / "prefs.sqlite";

    EXPECT_FALSE(Prefs::Open(file));

    EXPECT_TRUE(Debug::Contains(LogType::Error, file.string()));
    EXPECT_FALSE(Prefs::IsPersistent());
    Prefs::SetInt(c_Key, 5);
    EXPECT_EQ(Prefs::GetInt(c_Key), 5);
    EXPECT_EQ(ReadBytes(m_Dir / "not-a-dir"), "x");
}

// A store in a directory that cannot be written is read into memory: the game plays with what
// it holds, last commits still in the -wal included, and nothing reaches the file.
TEST_F(PrefsStore, ReadOnlyOpenPlaysWithTheSavedValuesAndWritesNothing) {
    const auto file = m_Dir / "prefs.sqlite";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt(c_Key, 4);
    Prefs::SetString("Name", "saved");
    // A copy taken while the store is open: as after a crash, the last commits are in the -wal.
    TempDirectory crashed;
    for (const char* suffix : {"", "-wal"}) std::filesystem::copy_file(file.string() + suffix, crashed / (std::string("prefs.sqlite") + suffix));
    Prefs::Close();
    // Read after the close, which folds the -wal into the file; earlier bytes would differ for
    // that reason alone.
    const std::string bytes = ReadBytes(file);

    for (const auto& [what, path] : {std::pair{"closed cleanly", file}, std::pair{"with a -wal", crashed / "prefs.sqlite"}}) {
        SCOPED_TRACE(what);
        Debug::Clear();
        ASSERT_TRUE(Prefs::OpenReadOnly(path));
        EXPECT_FALSE(Prefs::IsPersistent());
        EXPECT_EQ(Prefs::GetInt(c_Key), 4);
        EXPECT_EQ(Prefs::GetString("Name"), "saved");
        Prefs::SetInt(c_Key, 9);  // the game goes on in memory
        EXPECT_EQ(Prefs::GetInt(c_Key), 9);
        Prefs::Close();
        EXPECT_EQ(Debug::Count(LogType::Error) + Debug::Count(LogType::Warning), 0);
    }
    // Compared before the writable open below, which may change the file itself.
    EXPECT_EQ(ReadBytes(file), bytes);
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt(c_Key), 4);

    // Nothing saved yet: a fresh store; a file that is not a store: an error naming it, and defaults.
    Prefs::Close();
    // A missing file counts as success with nothing saved, whereas an unreadable one returns
    // false; both leave a store that answers defaults.
    EXPECT_TRUE(Prefs::OpenReadOnly(m_Dir / "none.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "none.sqlite"));
    WriteBytes(m_Dir / "garbage.sqlite", "not a database at all, just some bytes");
    EXPECT_FALSE(Prefs::OpenReadOnly(m_Dir / "garbage.sqlite"));
    EXPECT_TRUE(Debug::Contains(LogType::Error, (m_Dir / "garbage.sqlite").string()));
    EXPECT_EQ(Prefs::GetInt(c_Key, -1), -1);
    EXPECT_EQ(ReadBytes(m_Dir / "garbage.sqlite"), "not a database at all, just some bytes");
}

}  // namespace
}  // namespace Korvan::Engine
