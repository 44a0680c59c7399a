/*
 * Checks the remote settings service, whose values come from a local JSON file: Load reads it
 * silently, while Fetch reads it again and notifies the listeners with an HTTP-like response code.
 * A text that cannot be parsed is logged with its position and leaves the earlier values in force.
 * Lookups go by type and answer the caller's default when the stored value does not fit. Values
 * and listeners are shared static state, so the fixture resets the service before and after each
 * test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/World.h"
#include "platform/engine/Debug.h"
#include "platform/services/RemoteSettingsService.h"
#include "tests/platform/prefs/TempDirectory.h"

namespace Korvan::Services {
namespace {

using Engine::Debug;
using Engine::LogType;
using ::testing::ElementsAre;
using Remote = RemoteSettingsService;

class RemoteSettings : public ::testing::Test {
protected:
    Korvan::Engine::World m_World;  // the services keep their state in a world
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::Clear();
        Remote::Reset();
    }
    void TearDown() override { Remote::Reset(); }

    // Writes each notification into m_Calls as text, so that order and arguments are compared
    // together. The flags print as 0 or 1: "completed 1 0 200" is an answer from the server, with
    // nothing changed and response 200.
    void RecordNotifications() {
        Remote::AddBeforeFetchFromServerListener([this] { m_Calls.push_back("before"); });
        Remote::AddSettingsUpdatedListener([this] { m_Calls.push_back("updated"); });
        Remote::AddSettingsCompletedListener([this](bool fromServer, bool changed, int response) {
            m_Calls.push_back("completed " + std::to_string(fromServer) + " " + std::to_string(changed) + " " +
                              std::to_string(response));
        });
    }

    Tests::TempDirectory m_Dir;
    std::filesystem::path m_File = m_Dir / "remote-settings.json";
    std::vector<std::string> m_Calls;
};

TEST_F(RemoteSettings, TypedLookupsAnswerTheValueOrTheDefault) {
    Tests::WriteBytes(m_File, R"({"AdsInterstitialInterval": 45, "AdOrder_ironSouce": 2, "flag": true,
        "ratio": 0.5, "name": "MiMo", "big": 5000000000, "neg": -3, "huge": 18446744073709551615,
        "nothing": null})");
    Remote::Load(m_File);

    struct Case {
        const char* key;
        bool b;       // GetBool(key, false)
        float f;      // GetFloat(key, -1)
        int32_t i;    // GetInt(key, -1)
        int64_t l;    // GetLong(key, -1)
        const char* s;  // GetString(key, "def")
    };
    // A value of another type gives the default and is not converted: "flag" is no number and 0.5
    // is not cut to 0. Integers do widen to float, and one too large for the integer type asked
    // for gives the default instead of wrapping.
    const Case cases[] = {
        {"AdsInterstitialInterval", false, 45.0f, 45, 45, "def"},
        {"AdOrder_ironSouce", false, 2.0f, 2, 2, "def"},
        {"flag", true, -1, -1, -1, "def"},
        {"ratio", false, 0.5f, -1, -1, "def"},
        {"name", false, -1, -1, -1, "MiMo"},
        {"big", false, 5e9f, -1, 5000000000, "def"},  // out of int32 range
        {"neg", false, -3.0f, -3, -3, "def"},
        {"huge", false, 1.8446744e19f, -1, -1, "def"},  // out of int64 range
        {"nothing", false, -1, -1, -1, "def"},
        {"absent", false, -1, -1, -1, "def"},
        {"", false, -1, -1, -1, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Remote::GetBool(c.key, false), c.b);
        // A float cannot hold the largest numbers exactly, so this comparison allows for rounding.
        EXPECT_FLOAT_EQ(Remote::GetFloat(c.key, -1), c.f);
        EXPECT_EQ(Remote::GetInt(c.key, -1), c.i);
        EXPECT_EQ(Remote::GetLong(c.key, -1), c.l);
        EXPECT_EQ(Remote::GetString(c.key, "def"), c.s);
    }
    // Neither a missing key nor a type mismatch counts as an error.
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(RemoteSettings, MalformedFileIsReportedOnceWithLineAndColumnAndChangesNothing) {
    ASSERT_TRUE(Remote::SetValuesForTests(R"({"AdsInterstitialInterval": 30})"));
    Tests::WriteBytes(m_File, "{\n  \"AdsInterstitialInterval\": 45,\n  \"AdOrder_ironSouce\": x\n}\n");

    Remote::Load(m_File);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Remote::GetInt("AdsInterstitialInterval", 60), 30);
        EXPECT_EQ(Remote::GetInt("AdOrder_ironSouce", 0), 0);
    }

    ASSERT_EQ(Debug::Count(LogType::Error), 1);
    const std::string message = Debug::Entries().back().message;
    EXPECT_THAT(message, ::testing::HasSubstr(m_File.string() + ":3:24:"));
    EXPECT_THAT(message, ::testing::HasSubstr("invalid literal"));
}

TEST_F(RemoteSettings, ANumberOutOfRangeIsReportedAndChangesNothing) {
    ASSERT_TRUE(Remote::SetValuesForTests(R"({"AdsInterstitialInterval": 30})"));
    // Valid JSON syntax, but beyond the range of a double, which ends near 1.8e308.
    Tests::WriteBytes(m_File, "{\"AdsInterstitialInterval\": 6e566}");
    Remote::Load(m_File);
    EXPECT_EQ(Remote::GetInt("AdsInterstitialInterval", 60), 30);
    ASSERT_EQ(Debug::Count(LogType::Error), 1);
    EXPECT_THAT(Debug::Entries().back().message, ::testing::HasSubstr(m_File.string()));
}

TEST_F(RemoteSettings, TextThatIsNotAnObjectIsRejected) {
    // The second field is the line and column expected right after the file name. In the last case
    // the opening quote is at column 7 and the 12 letters fill 8 to 19, so the line break is at
    // 20.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"[1, 2]", ":1:1:"},
        {"", ":1:1:"},
        {"{\"a\": 1,\n", ":2:1:"},  // ends inside the object
        {"{\"a\": \"unterminated\n\"}", ":1:20:"},  // the line break inside the string
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that the count of 1 below belongs to this text alone.
        Debug::Clear();
        Tests::WriteBytes(m_File, c.text);
        Remote::Load(m_File);
        ASSERT_EQ(Debug::Count(LogType::Error), 1);
        EXPECT_THAT(Debug::Entries().back().message, ::testing::HasSubstr(m_File.string() + c.where));
        // The third text already holds a complete "a": 1 before it breaks off, and that must not
        // leak into the values.
        EXPECT_EQ(Remote::GetInt("a", 9), 9);
    }
    EXPECT_FALSE(Remote::SetValuesForTests("{oops"));
}

TEST_F(RemoteSettings, FetchNotifiesInOrderWithWhatHappened) {
    RecordNotifications();
    Remote::Load(m_File);  // absent: no notification, no error
    EXPECT_TRUE(m_Calls.empty());

    Remote::Fetch();
    Tests::WriteBytes(m_File, R"({"AdsInterstitialInterval": 45})");
    Remote::Fetch();
    Remote::Fetch();  // same values again
    Tests::WriteBytes(m_File, R"({"AdsInterstitialInterval": 50})");
    Remote::Fetch();
    Tests::WriteBytes(m_File, "{broken");
    Remote::Fetch();
    EXPECT_EQ(Remote::GetInt("AdsInterstitialInterval", 60), 50);
    // A file that disappears gives 404 but keeps the last good values, as the broken one did.
    std::filesystem::remove(m_File);
    Remote::Fetch();
    EXPECT_EQ(Remote::GetInt("AdsInterstitialInterval", 60), 50);

    // Each fetch sends all three notifications, even when it fails. The second flag is 1 only
    // where the values differ from those before: for 45 and for 50, not for the repeated 45.
    EXPECT_THAT(m_Calls, ElementsAre("before", "updated", "completed 0 0 404",  //
                                     "before", "updated", "completed 1 1 200",  //
                                     "before", "updated", "completed 1 0 200",  //
                                     "before", "updated", "completed 1 1 200",  //
                                     "before", "updated", "completed 0 0 400",  //
                                     "before", "updated", "completed 0 0 404"));
    EXPECT_EQ(Debug::Count(LogType::Error), 1);  // the broken file, once
}

TEST_F(RemoteSettings, ValuesAreReadAfterTheUpdateAndListenersAddedDuringANotificationWaitForTheNext) {
    Tests::WriteBytes(m_File, R"({"AdsAppOpenInterval": 20})");
    Remote::Load(m_File);
    std::vector<int> seen;
    // Adds a further listener each time it runs. The list must cope with growing while it is being
    // walked.
    Remote::AddSettingsUpdatedListener([&] {
        seen.push_back(Remote::GetInt("AdsAppOpenInterval", 60));
        Remote::AddSettingsUpdatedListener([&] { seen.push_back(-1); });
    });
    // The exception must be caught and logged without stopping the notifications that follow; the
    // 200 below shows that they still arrive.
    Remote::AddSettingsUpdatedListener([] { throw std::runtime_error("listener broke"); });
    Remote::AddSettingsCompletedListener([&](bool, bool, int response) { seen.push_back(response); });

    Remote::Fetch();
    EXPECT_THAT(seen, ElementsAre(20, 200));
    EXPECT_TRUE(Debug::Contains(LogType::Error, "listener broke"));
    seen.clear();
    Remote::Fetch();
    // The listener added in the first fetch now runs once, after the older ones. The one added
    // during this second fetch waits in turn, so there is a single -1.
    EXPECT_THAT(seen, ElementsAre(20, -1, 200));
}

}  // namespace
}  // namespace Korvan::Services
