// A writer process is killed with SIGKILL at random moments while it saves the level counter;
// after every kill the store must be intact and hold the last reported value or the one after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "platform/engine/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "tests/platform/prefs/TempDirectory.h"

namespace Korvan::Engine {
namespace {

constexpr const char* c_LevelKey = "SucceedLevelIndexKey";
constexpr int c_Kills = 300;

// Child: counts on from the stored value, reporting each value on `out` after its Set returned.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int out) {
    alarm(10);  // never outlive a broken parent
    Prefs::Open(file);
    for (int32_t value = Prefs::GetInt(c_LevelKey, 0) + 1;; ++value) {
        Prefs::SetInt(c_LevelKey, value);
        if (write(out, &value, sizeof value) != sizeof value) _exit(2);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

TEST(PrefsCrash, KilledWriterLeavesTheLastOrNextCommittedValue) {
    Korvan::Engine::World world;
    Debug::SetEchoToStderr(false);
    Tests::TempDirectory dir;
    const auto file = dir / "prefs.sqlite";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 3000);

    int32_t reported = 0;  // last value a writer reported as committed, over all rounds
    bool everCommitted = false;
    int roundsWithProgress = 0;
    for (int round = 0; round < c_Kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        // Mostly kill while the writer is in its loop of saves (after its first report); every
        // tenth round counts from the fork, so some kills land while it opens the store.
        const bool whileSaving = round % 10 != 0;
        int32_t first = 0;
        if (whileSaving) {
            ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself: " << status;

        // Everything the writer reported is in the pipe now (its write end is closed).
        const int32_t before = reported;
        if (whileSaving) reported = first;
        int32_t value = 0;
        ssize_t n = 0;
        while ((n = read(fds[0], &value, sizeof value)) == sizeof value) reported = value;
        close(fds[0]);
        if (reported != before) ++roundsWithProgress;

        // A writer killed before it made the store leaves no file (on a busy machine the first
        // round's kill can land that early); nothing can have been committed then.
        if (!std::filesystem::exists(file)) {
            ASSERT_FALSE(everCommitted) << "round " << round << ": the store vanished";
            continue;
        }
        ASSERT_EQ(IntegrityCheck(file), "ok") << "round " << round;
        Debug::Clear();
        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Debug::Count(LogType::Error), 0) << "round " << round;
        const bool has = Prefs::HasKey(c_LevelKey);
        const int32_t stored = Prefs::GetInt(c_LevelKey, -1);
        Prefs::Close();

        if (has) everCommitted = true;
        if (everCommitted) {
            ASSERT_TRUE(has) << "round " << round;
            // The reported value was committed; at most one more commit may have landed unreported.
            ASSERT_TRUE(stored == reported || stored == reported + 1)
                << "round " << round << ": stored " << stored << ", reported " << reported;
            reported = stored;  // the next writer counts on from here
        }
    }
    EXPECT_TRUE(everCommitted);
    EXPECT_GE(roundsWithProgress, c_Kills * 9 / 10);  // the writers really saved
    EXPECT_TRUE(Tests::FilesStartingWith(dir.Path(), "prefs.sqlite.corrupt").empty());
}

}  // namespace
}  // namespace Korvan::Engine
