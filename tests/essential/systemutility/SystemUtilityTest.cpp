/*
 * Checks that pausing sets the engine's time scale to zero and, unless only the engine is to be
 * paused, the tween scale as well, and that resuming puts back what the pause changed. The pause
 * state is reached through static calls, so each test that pauses also resumes before it ends.
 * Pauses do not nest: the first one decides which scales are restored, and a single resume ends
 * them all. A separate test covers the key taken from the application identifier, both passed in
 * directly and read from Application.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/World.h"
#include "essential/SystemUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace {
using Korvan::Engine::Time;
using Korvan::Essential::SystemUtility;
namespace Tw = Korvan::Tween;

class SystemUtilityPause : public Korvan::Testing::TestWorld {};

TEST_F(SystemUtilityPause, ResumeWithoutAPauseChangesNothing) {
    // The two values differ from 1 and from each other, so a resume that wrote defaults or mixed
    // up the scales would show.
    Time::SetTimeScale(0.7f);
    Tw::SetTimeScale(0.3f);
    SystemUtility::ResumeGame();
    EXPECT_EQ(Time::timeScale(), 0.7f);
    EXPECT_EQ(Tw::TimeScale(), 0.3f);
    EXPECT_FALSE(SystemUtility::IsPaused());
}

TEST_F(SystemUtilityPause, PauseFreezesTimeAndTweensAndResumeRestoresTheScales) {
    Time::SetTimeScale(0.5f);
    Tw::SetTimeScale(0.8f);
    float value = 0.0f;
    // The tween reads and writes the local value through the lambdas, so that variable has to
    // outlive it. Linear easing makes the value move from the first frames on, so a freeze cannot
    // be mistaken for a slow start.
    Tw::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f).SetEase(Tw::Ease::Linear);
    Frames(1);
    const float before = value;
    const float time = Time::time();
    SystemUtility::PauseGame(false);
    EXPECT_TRUE(SystemUtility::IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Tw::TimeScale(), 0.0f);
    Frames(30);
    EXPECT_EQ(value, before);
    EXPECT_EQ(Time::time(), time);
    SystemUtility::ResumeGame();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Tw::TimeScale(), 0.8f);
    Frames(1);
    EXPECT_GT(value, before);
}

TEST_F(SystemUtilityPause, OnlyEnginePauseLeavesTheTweensAlone) {
    Tw::SetTimeScale(0.6f);
    SystemUtility::PauseGame(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Tw::TimeScale(), 0.6f);
    Tw::SetTimeScale(0.9f);  // changed by someone else meanwhile: not ours to restore
    SystemUtility::ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Tw::TimeScale(), 0.9f);
}

TEST_F(SystemUtilityPause, ASecondPauseKeepsTheScalesOfTheFirstAndOneResumeEndsIt) {
    struct Case {
        bool first, second;
        float tweenScaleWhilePaused;
    };
    // The tweens stop as soon as either pause includes them, so only the pair true, true keeps
    // 0.4. In the pair true, false it is the second pause that stops them, and the resume must
    // still bring back 0.4.
    const Case cases[] = {{false, false, 0.0f}, {false, true, 0.0f}, {true, false, 0.0f}, {true, true, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "onlyEngine " << c.first << " then " << c.second);
        Time::SetTimeScale(0.5f);
        Tw::SetTimeScale(0.4f);
        SystemUtility::PauseGame(c.first);
        // If this call saved the current scales again, it would store the zero set by the first
        // pause, and the resume would leave the game frozen instead of returning to 0.5.
        SystemUtility::PauseGame(c.second);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(Tw::TimeScale(), c.tweenScaleWhilePaused);
        SystemUtility::ResumeGame();
        EXPECT_FALSE(SystemUtility::IsPaused());
        EXPECT_EQ(Time::timeScale(), 0.5f);
        EXPECT_EQ(Tw::TimeScale(), 0.4f);
        SystemUtility::ResumeGame();  // a second resume has nothing to undo
        EXPECT_EQ(Time::timeScale(), 0.5f);
    }
}

TEST(SystemUtilityBundleId, LastPieceOfTheIdentifier) {
    Korvan::Engine::World world;
    // The key is the text after the last dot, or the whole identifier when it has no dot. A
    // trailing dot gives an empty key, which is a different result from the missing key of an
    // empty or blank identifier.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"com.korvan.balloons", "balloons"}, {"balloons", "balloons"}, {"com.korvan.", ""},
        {"", std::nullopt},                  {" \t ", std::nullopt},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(SystemUtility::GetBundleIdKey(id), expected) << '"' << id << '"';
        // The form without an argument reads the identifier set here and must agree with the
        // direct call.
        Korvan::Engine::Application::SetIdentifier(id);
        EXPECT_EQ(SystemUtility::GetBundleIdKey(), expected) << '"' << id << '"';
    }
}

}  // namespace
