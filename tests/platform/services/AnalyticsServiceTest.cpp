/*
 * Checks the analytics service by sending events through its static calls and reading them back,
 * either from the current store with Events or from a path with ReadEvents, and compares
 * FormatEvent's text literally. The service's state is shared by the whole process, so the fixture
 * resets it around each of its tests, and the files live in a temporary directory. Events sent
 * while no file is open have to wait in memory and move into the first file that opens. One test
 * forks, so that a process which ends without Close is the real thing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "platform/engine/World.h"
#include "platform/engine/Debug.h"
#include "platform/services/AnalyticsService.h"
#include "tests/platform/prefs/TempDirectory.h"

namespace Korvan::Services {
namespace {

using Engine::Debug;
using Engine::LogType;
using Status = AnalyticsService::ProgressionStatus;
using Severity = AnalyticsService::Severity;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Analytics : public ::testing::Test {
protected:
    Korvan::Engine::World m_World;  // the services keep their state in a world
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::Clear();
        AnalyticsService::Reset();
    }
    // Runs before the members are destroyed, so the service is reset while m_World still exists
    // and before m_Dir goes away.
    void TearDown() override { AnalyticsService::Reset(); }

    // Flattens each event to one line, so a whole list can be compared at once. Id, time and
    // session are left out because they differ from run to run. Severity and status are joined
    // without a space, as the events here fill only one of them. The empty message of a
    // progression event leaves a space before the first slash: "progression complete
    // /Progression0/Level_3 240".
    static std::vector<std::string> Summaries(const std::vector<AnalyticsEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) {
            std::string s = e.kind + " " + e.severity + e.status + " " + e.message;
            for (const auto& p : e.progression) s += "/" + p;
            // Tests whether a score is present, not its value, so a score of 0 is still printed.
            if (e.score) s += " " + std::to_string(*e.score);
            out.push_back(s);
        }
        return out;
    }

    Tests::TempDirectory m_Dir;
    // Initialised from m_Dir, so it must stay declared after it.
    std::filesystem::path m_File = m_Dir / "analytics.sqlite";
};

TEST_F(Analytics, EventsAreStoredWithTheirFieldsAndSurviveReopen) {
    ASSERT_TRUE(AnalyticsService::Open(m_File));
    EXPECT_TRUE(AnalyticsService::IsPersistent());
    AnalyticsService::SendProgressionEvent(Status::Start, "Progression0", "Level_3");
    AnalyticsService::SendProgressionEvent(Status::Complete, "Progression0", "Level_3", {}, 240);
    AnalyticsService::SendErrorEvent(Severity::Error, "std::runtime_error: boom\n  at Explode()");
    // A score of 0 must come back as 0 and not as no score, and the two empty level arguments must
    // add no parts to the progression.
    AnalyticsService::SendProgressionEvent(Status::Fail, "Progression0", {}, {}, 0);
    AnalyticsService::Close();

    const auto events = AnalyticsService::ReadEvents(m_File, std::nullopt);
    EXPECT_THAT(Summaries(events), ElementsAre("progression start /Progression0/Level_3",
                                               "progression complete /Progression0/Level_3 240",
                                               "error Error std::runtime_error: boom\n  at Explode()",
                                               "progression fail /Progression0 0"));
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_TRUE(std::regex_match(events[i].time, iso)) << events[i].time;
        std::tm utc{};
        // The last %d stops at the decimal point, so the milliseconds are ignored and six fields
        // are converted.
        ASSERT_EQ(std::sscanf(events[i].time.c_str(), "%d-%d-%dT%d:%d:%d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                              &utc.tm_hour, &utc.tm_min, &utc.tm_sec), 6);
        // A tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
        utc.tm_year -= 1900;
        utc.tm_mon -= 1;
        // timegm takes the fields as UTC, where mktime would apply the local zone. A stamp written
        // in local time would be off by the zone's offset and miss the 60 seconds.
        EXPECT_LT(std::abs(static_cast<double>(timegm(&utc) - std::time(nullptr))), 60.0) << events[i].time << " is not now, in UTC";
        EXPECT_EQ(events[i].session, events[0].session);
        // Ids grow strictly in the order of sending, which is also the order of reading.
        if (i > 0) {
            EXPECT_GT(events[i].id, events[i - 1].id);
        }
    }
    EXPECT_EQ(events[0].session.size(), 12u);

    // A new Open is a new session; the old events stay.
    ASSERT_TRUE(AnalyticsService::Open(m_File));
    AnalyticsService::SendProgressionEvent(Status::Start, "Progression0", "Level_4");
    // Four events from the first session and one from the second; index 3 is the last old one and
    // must be unchanged.
    const auto all = AnalyticsService::Events();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3], events[3]);
    EXPECT_NE(all[4].session, events[0].session);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

// The child never calls Close, so each event must already be recoverable from the file when its
// send returns.
TEST_F(Analytics, EventsOfAChildThatDiesWithoutClosingAreKept) {
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "SIGKILL" : "_exit");
        Tests::TempDirectory dir;
        const auto file = dir / "analytics.sqlite";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The result is not asserted here because a failure in the child would not reach the
            // parent's test run; a failed open shows up in the parent's checks instead.
            AnalyticsService::Open(file);
            for (int i = 0; i < 20; ++i) AnalyticsService::SendProgressionEvent(Status::Start, "Progression0", "Level_" + std::to_string(i));
            AnalyticsService::SendErrorEvent(Severity::Critical, "last words");
            // SIGKILL cannot be caught, so no cleanup code of the process runs.
            if (kill) raise(SIGKILL);
            // Skips exit handlers and static destructors, and keeps the child from going on with
            // the rest of the tests as a second test process.
            _exit(0);
        }
        int status = 0;
        // The parent may read only after the child has ended, or it could see just part of the
        // events.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const auto events = AnalyticsService::ReadEvents(file, std::nullopt);
        // 20 progression events at indexes 0 to 19, then the error at 20.
        ASSERT_EQ(events.size(), 21u);
        EXPECT_EQ(events[19].progression, (std::vector<std::string>{"Progression0", "Level_19"}));
        EXPECT_EQ(events[20].message, "last words");
        EXPECT_EQ(events[20].severity, "Critical");
    }
}

TEST_F(Analytics, EventsWaitInMemoryUntilAFileOpens) {
    AnalyticsService::SendErrorEvent(Severity::Warning, "before open");
    // A regular file stands where the path needs a directory, so Open fails whatever the user's
    // permissions are.
    Tests::WriteBytes(m_Dir / "file", "x");
    const auto unusable = m_Dir / "file" / "analytics.sqlite";
    EXPECT_FALSE(AnalyticsService::Open(unusable));
    EXPECT_TRUE(Debug::Contains(LogType::Error, unusable.string()));
    AnalyticsService::SendProgressionEvent(Status::Start, "Progression0");

    auto waiting = AnalyticsService::Events();
    ASSERT_EQ(waiting.size(), 2u);
    // Id 0 marks an event that is not stored yet; storing gives it a positive id, as checked
    // below.
    EXPECT_EQ(waiting[0].id, 0);
    EXPECT_EQ(waiting[0].session, waiting[1].session);

    ASSERT_TRUE(AnalyticsService::Open(m_File));
    AnalyticsService::SendProgressionEvent(Status::Fail, "Progression0");
    // Reads through the path while the service still has the same file open.
    const auto stored = AnalyticsService::ReadEvents(m_File, std::nullopt);
    EXPECT_THAT(Summaries(stored),
                ElementsAre("error Warning before open", "progression start /Progression0", "progression fail /Progression0"));
    EXPECT_GT(stored[0].id, 0);
    // The first store takes over the session of the events sent before it.
    EXPECT_EQ(stored[0].session, stored[2].session);
}

TEST_F(Analytics, DamagedFileIsMovedAsideAndANewOneStarts) {
    Tests::WriteBytes(m_File, "definitely not sqlite");
    // SQLite keeps its write-ahead log beside the database under this suffix. It has to move along
    // with the damaged file, or it would lie next to the new database.
    Tests::WriteBytes(m_File.string() + "-wal", "its wal");
    ASSERT_TRUE(AnalyticsService::Open(m_File));
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    EXPECT_TRUE(Debug::Contains(LogType::Error, m_File.string()));
    const auto aside = Tests::FilesStartingWith(m_Dir.Path(), "analytics.sqlite.corrupt-");
    ASSERT_FALSE(aside.empty());
    // The prefix also fits the moved -wal file, so these checks need the database to come first in
    // the list.
    EXPECT_EQ(Tests::ReadBytes(aside.front()), "definitely not sqlite");
    EXPECT_EQ(Tests::ReadBytes(aside.front().string() + "-wal"), "its wal");

    AnalyticsService::SendErrorEvent(Severity::Error, "after");
    EXPECT_EQ(AnalyticsService::ReadEvents(m_File, std::nullopt).size(), 1u);
}

TEST_F(Analytics, TailGivesTheLastEventsInOrder) {
    ASSERT_TRUE(AnalyticsService::Open(m_File));
    for (int i = 0; i < 5; ++i) AnalyticsService::SendProgressionEvent(Status::Start, "P", std::to_string(i));

    // Gives the second progression part of each event, which is its number; the first is the
    // constant "P".
    const auto names = [&](std::optional<size_t> tail) {
        std::vector<std::string> out;
        for (const auto& e : AnalyticsService::ReadEvents(m_File, tail)) out.push_back(e.progression.at(1));
        return out;
    };
    // The tail keeps the order of sending: of 0 to 4 it is 3, 4 and not 4, 3. A tail of 0 gives
    // nothing, while nullopt sets no limit.
    EXPECT_THAT(names(2), ElementsAre("3", "4"));
    EXPECT_THAT(names(0), ElementsAre());
    EXPECT_THAT(names(99), ElementsAre("0", "1", "2", "3", "4"));
    EXPECT_THAT(names(std::nullopt), ElementsAre("0", "1", "2", "3", "4"));
}

TEST_F(Analytics, ReadingAMissingOrForeignFileThrowsNamingIt) {
    const auto missing = m_Dir / "none.sqlite";
    const auto foreign = m_Dir / "foreign.sqlite";
    Tests::WriteBytes(foreign, "not a database at all");
    for (const auto& file : {missing, foreign}) {
        try {
            AnalyticsService::ReadEvents(file, std::nullopt);
            ADD_FAILURE() << "no error for " << file;
        } catch (const AnalyticsReadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(missing));  // reading creates nothing
}

TEST(AnalyticsFormat, PlainAndJsonLines) {
    // The fields are in the order id, time, session, kind, severity, message, status, progression,
    // score.
    AnalyticsEvent progression{7, "2026-12-22T23:59:01.250Z", "ab12cd34ef56", "progression", "", "", "complete",
                               {"Progression0", "Level_3"}, 240};
    AnalyticsEvent error{8, "2026-12-22T23:59:02.000Z", "ab12cd34ef56", "error", "Error",
                         "std::runtime_error: boom\n\tat \x1b[31mred\x1b[0m \xff", "", {}, std::nullopt};
    AnalyticsEvent start{9, "2026-12-22T23:59:03.000Z", "ab12cd34ef56", "progression", "", "", "start",
                         {"Progression0"}, std::nullopt};

    EXPECT_EQ(AnalyticsService::FormatEvent(progression, false),
              "2026-12-22T23:59:01.250Z  s=ab12cd34ef56  progression complete Progression0/Level_3  score=240");
    EXPECT_EQ(AnalyticsService::FormatEvent(start, false),
              "2026-12-22T23:59:03.000Z  s=ab12cd34ef56  progression start Progression0");
    // Plain output writes control characters as escapes, so a message with line breaks stays on
    // one line and cannot recolour a terminal; the byte 0xff passes through unchanged.
    EXPECT_EQ(AnalyticsService::FormatEvent(error, false),
              "2026-12-22T23:59:02.000Z  s=ab12cd34ef56  error Error: std::runtime_error: boom\\n\\tat "
              "\\x1b[31mred\\x1b[0m \xff");

    // In JSON, empty text fields and a missing score become null, while an empty progression stays
    // an empty array. The keys are in alphabetical order.
    EXPECT_EQ(AnalyticsService::FormatEvent(progression, true),
              R"({"id":7,"kind":"progression","message":null,"progression":["Progression0","Level_3"],)"
              R"("score":240,"session":"ab12cd34ef56","severity":null,"status":"complete",)"
              R"("time":"2026-12-22T23:59:01.250Z"})");
    // Text that is not UTF-8 does not stop the line; it is replaced.
    EXPECT_EQ(AnalyticsService::FormatEvent(error, true),
              R"({"id":8,"kind":"error","message":"std::runtime_error: boom\n\tat \u001b[31mred\u001b[0m )"
              "\xEF\xBF\xBD"
              R"(","progression":[],"score":null,"session":"ab12cd34ef56","severity":"Error","status":null,)"
              R"("time":"2026-12-22T23:59:02.000Z"})");
}

TEST_F(Analytics, InMemoryStoreKeepsEventsForTheProcess) {
    AnalyticsService::OpenInMemory();
    EXPECT_FALSE(AnalyticsService::IsPersistent());
    AnalyticsService::SendErrorEvent(Severity::Info, "kept");
    const auto events = AnalyticsService::Events();
    ASSERT_EQ(events.size(), 1u);
    // A positive id shows that the event was stored and is not just waiting for a file.
    EXPECT_GT(events[0].id, 0);
    EXPECT_EQ(events[0].message, "kept");
}

TEST(AnalyticsStartUp, InitializeMarksTheService) {
    Korvan::Engine::World world;
    AnalyticsService::Reset();
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    AnalyticsService::Initialize();
    // A second call must leave the service initialised.
    AnalyticsService::Initialize();
    EXPECT_TRUE(AnalyticsService::IsInitialized());
}

}  // namespace
}  // namespace Korvan::Services
