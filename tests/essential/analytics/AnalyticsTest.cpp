// The shapes of the progression and error events and the score rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "essential/Analytics.h"
#include "platform/engine/Exception.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using Korvan::Services::AnalyticsEvent;
using Korvan::Services::AnalyticsService;

namespace {
using Names = std::vector<std::string>;

// Checks what Analytics hands to the service: how scores are rounded and clamped, which names a
// progression event carries, and how exceptions become error events. SetUp boots a world whose
// only scene is "Main", as that name stands in for a blank level name. Each test sends through
// Analytics and reads the result from the in-memory service, mostly through OnlyEvent, which also
// fails the test when more or fewer than one event was recorded.
class AnalyticsTest : public Korvan::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsService::Reset();
        AnalyticsService::OpenInMemory();
        World().SetBuildList({{"Main", nullptr}});
        World().Boot();
    }
    // Uses EXPECT because gtest's ASSERT macros can't return from a function with a value; with no
    // event it hands back a default one, so the caller's checks fail without reading past the end.
    static AnalyticsEvent OnlyEvent() {
        const auto events = AnalyticsService::Events();
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? AnalyticsEvent{} : events.back();
    }
};
}  // namespace

// With the flag set, the score is multiplied by 100 and rounded, a half going to the even
// neighbour: 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38. Without the flag the
// value comes back unrounded, as 2.5 does.
TEST_F(AnalyticsTest, FormatScoreRoundsTheHundredfoldHalvesToEven) {
    struct Case {
        float raw;
        bool hundred;
        float expected;
    } cases[] = {
        {1.5f, true, 150.0f},    {2.345f, true, 234.0f},   // 2.345f × 100 is exactly 234.5 in float
        {0.125f, true, 12.0f},   {0.375f, true, 38.0f},    {-0.125f, true, -12.0f},
        {0.0f, true, 0.0f},      {2.5f, false, 2.5f},      {2.345f, false, 2.345f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Analytics::FormatScore(c.raw, c.hundred), c.expected) << c.raw << (c.hundred ? " ×100" : "");
}

// The event holds a 32-bit integer, so values beyond its range are clamped to the nearest end: 3e9
// becomes the maximum and -3e9 the minimum.
TEST_F(AnalyticsTest, ScoredEventsSendTheScoreRoundedHalvesToEven) {
    struct Case {
        float raw;
        int32_t sent;
    } cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-1.5f, -2}, {240.0f, 240}, {2.49f, 2},
        {3e9f, std::numeric_limits<int32_t>::max()}, {-3e9f, std::numeric_limits<int32_t>::min()},
        {2147483647.0f, std::numeric_limits<int32_t>::max()},  // the float is 2^31, one past the range
    };
    for (const Case& c : cases) {
        // Opened afresh for each row, so that OnlyEvent sees this row's event alone.
        AnalyticsService::OpenInMemory();
        Analytics::SendLevelCompletedEvent(false, "Level_1", c.raw, false);
        EXPECT_EQ(OnlyEvent().score, std::optional<int32_t>(c.sent)) << c.raw;
    }
}

// NaN has no nearest integer and no end to clamp to, so it is refused before anything is recorded.
TEST_F(AnalyticsTest, ANaNScoreThrowsAndSendsNothing) {
    EXPECT_THROW(Analytics::SendLevelFailedEvent(false, "Level_1", std::nanf(""), false), Korvan::ArgumentException);
    EXPECT_TRUE(AnalyticsService::Events().empty());
}

// When the first field is true, the event carries "Progression0" alone, whatever the level name.
// Otherwise the level name follows, or the active scene if the name is empty or only whitespace.
// Scores are rounded as above: 12.5 is sent as 12, and 0.135 with the hundredfold flag is about
// 13.5 and is sent as 14.
TEST_F(AnalyticsTest, ProgressionEventsNameTheLevelOrTheActiveScene) {
    struct Case {
        AnalyticsParam param;
        const char* status;
        Names names;
        std::optional<int32_t> score;
    } cases[] = {
        {{false, "Level_3", AnalyticsStatus::LevelStarted, {}}, "start", {"Progression0", "Level_3"}, std::nullopt},
        {{true, "Level_3", AnalyticsStatus::LevelStarted, {}}, "start", {"Progression0"}, std::nullopt},
        {{false, " \t", AnalyticsStatus::LevelStarted, {}}, "start", {"Progression0", "Main"}, std::nullopt},
        {{false, "Level_3", AnalyticsStatus::LevelCompleted, {240, false}}, "complete", {"Progression0", "Level_3"}, 240},
        {{false, "", AnalyticsStatus::LevelCompleted, {1.5f, true}}, "complete", {"Progression0", "Main"}, 150},
        {{true, "", AnalyticsStatus::LevelCompleted, {7, false}}, "complete", {"Progression0"}, 7},
        {{false, "Level_-1", AnalyticsStatus::LevelFailed, {12.5f, false}}, "fail", {"Progression0", "Level_-1"}, 12},
        {{true, "Level_2", AnalyticsStatus::LevelFailed, {0.135f, true}}, "fail", {"Progression0"}, 14},
    };
    for (const Case& c : cases) {
        AnalyticsService::OpenInMemory();
        Analytics::SendEvent(c.param);
        const AnalyticsEvent e = OnlyEvent();
        EXPECT_EQ(e.kind, "progression");
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.progression, c.names) << c.status << " " << c.param.LevelName;
        EXPECT_EQ(e.score, c.score) << c.status << " " << c.param.LevelName;
    }
}

TEST_F(AnalyticsTest, NoneAndUnknownStatusesSendNothing) {
    AnalyticsParam param{false, "Level_1", AnalyticsStatus::None, {5, false}};
    Analytics::SendEvent(param);
    // A value outside the enumerators must be ignored like None, not sent with a made-up status.
    param.AnalyticsStatus = static_cast<AnalyticsStatus>(9);
    Analytics::SendEvent(param);
    EXPECT_TRUE(AnalyticsService::Events().empty());
}

TEST_F(AnalyticsTest, GetLevelNameIsTheActiveScene) { EXPECT_EQ(Analytics::GetLevelName(), "Main"); }

TEST_F(AnalyticsTest, LogExceptionSendsTheTypeMessageAndStackAsAnError) {
    try {
        throw Korvan::ArgumentException("Index out of range", "index");
    } catch (const std::exception& e) {
        Analytics::LogException(e);
    }
    // A null pointer holds no exception to describe; OnlyEvent below would count a second event if
    // this were logged.
    Analytics::LogException(std::exception_ptr());  // nothing
    const AnalyticsEvent e = OnlyEvent();
    EXPECT_EQ(e.kind, "error");
    EXPECT_EQ(e.severity, "Error");
    EXPECT_NE(e.message.find("ArgumentException: Index out of range (Parameter 'index')"), std::string::npos)
        << e.message;
    EXPECT_NE(e.message.find("\n  at "), std::string::npos) << "stack trace: " << e.message;
}

TEST_F(AnalyticsTest, GuardedReportsAnEscapingExceptionAndReturns) {
    Analytics::Guarded([] { throw std::out_of_range("no such cluster"); });
    // A body that returns normally adds no event, so the single one found below is from the
    // throwing body.
    Analytics::Guarded([] {});
    const AnalyticsEvent e = OnlyEvent();
    EXPECT_EQ(e.kind, "error");
    EXPECT_NE(e.message.find("out_of_range: no such cluster"), std::string::npos) << e.message;
}
