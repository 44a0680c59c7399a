// Consent, sign-in and the ads life cycle against a scripted platform side.
#include <algorithm>

#include "ads/AdHub.h"
#include "ads/AdRule.h"
#include "essential/SystemUtility.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Time.h"
#include "tests/ads/LifeCycleWorld.h"

namespace Korvan::Testing {
namespace {

using Essential::GameState;

// Runs the start from the consent dialog through sign-in to the ads, and then the moments at which
// ads may appear, against scripted privacy, vendor and bridge objects. Each test sets the scripted
// answers before it starts the life cycle, because the dialog and the login use them from then on.
// After that it raises game states, presses keys or pauses the application, and steps the world so
// that the reactions take place before the recorded calls are counted.
class LifeCycleTest : public LifeCycleWorld {};

struct ConsentCase {
    const char* name;
    std::optional<bool> answer;  // none: the dialog is never answered
    // In the table 0 lets the start go on and -102 stops it.
    int loginCode;
    bool adsStart;
    bool quits;
};

class ConsentTest : public LifeCycleWorld, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, NoAdCallCrossesTheWireBeforeConsentAndSignIn) {
    const ConsentCase& c = GetParam();
    privacy->answer = c.answer;
    sdk->loginCode = c.loginCode;
    StartLifeCycle();
    // More than a minute, so a start delayed until a later retry would show up as well.
    GameSeconds(70);
    EXPECT_EQ(privacy->dialogs, 1);
    EXPECT_EQ(World().QuitRequested(), c.quits);
    // An unanswered dialog counts like a refusal: no login is started. The two differ only in that
    // a refusal quits.
    EXPECT_EQ(sdk->Count("OnStartLogin"), c.answer.value_or(false) ? 1 : 0);
    if (c.adsStart) {
        ASSERT_FALSE(bridge->Calls().empty());
        EXPECT_EQ(bridge->Calls().front().name, "InitAdSDK");
        EXPECT_NE(Hub().NetworkLoader(), nullptr);
    } else {
        // The message is evaluated only when the check fails, that is when there is a first call,
        // so front() is not reached on an empty list.
        EXPECT_TRUE(bridge->Calls().empty()) << "first call: " << bridge->Calls().front().name;
        EXPECT_EQ(Hub().NetworkLoader(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentTest,
                         ::testing::Values(ConsentCase{"Accepted", true, 0, true, false},
                                           ConsentCase{"Refused", false, 0, false, true},
                                           ConsentCase{"Unanswered", std::nullopt, 0, false, false},
                                           ConsentCase{"LoginFailed", true, -102, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeCycleTest, SignInCallsTheWrapperInOrder) {
    StartLifeCycle();
    // Comparing the whole list also catches extra or repeated calls.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"Init", "OnUserAgreed", "OnStartLogin"}));
    Step(5);  // the hub's network creation ends (a world that ends while it waits a frame leaks it)
}

TEST_F(LifeCycleTest, AnOfflineStartRetriesOnlyEveryMinuteOfGameTime) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    StartLifeCycle();
    GameSeconds(30);
    EXPECT_TRUE(Hub().IsWaitingForConnection());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // The clock is now at 59 s: the connection has been back since 30 s and is still unused. The 2
    // s further down pass the minute.
    GameSeconds(29);
    EXPECT_EQ(bridge->Count("InitAdSDK"), 0) << "the connection is looked at only when the minute is up";
    GameSeconds(2);
    EXPECT_EQ(bridge->Count("InitAdSDK"), 1);
    EXPECT_FALSE(Hub().IsWaitingForConnection());
}

// Landscape: the only orientation with an app-open placement.
class ColdStartTest : public LifeCycleWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(ColdStartTest, AnAppOpenReadyOnlyAfterTheFirstSlideIsNotShown) {
    const bool playFirst = GetParam();
    Engine::Screen::SetSize(1920, 1080);
    StartLifeCycle();
    GameSeconds(6);
    // The load was requested but has no scripted answer, so it stays open until the test reports
    // success by hand.
    ASSERT_EQ(bridge->Count("LoadAppOpen"), 1);
    // Starting to play gives up the pending app-open, so the ad that loads afterwards is ready but
    // stays unshown.
    if (playFirst) Raise(GameState::Playing);
    Step();
    bridge->UnitCallback("AppOpen")->OnAdLoadSuccess();
    GameSeconds(6);
    ASSERT_TRUE(Hub().IsAppOpenReady());
    EXPECT_EQ(bridge->Count("ShowAppOpen"), playFirst ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(PlayFirst, ColdStartTest, ::testing::Bool());

TEST_F(LifeCycleTest, LeavingFromAnOpenAdShowsNoAppOpenOnReturnWithinTheInterval) {
    Engine::Screen::SetSize(1920, 1080);
    bridge->AnswerLoads("AppOpen", true);
    bridge->AnswerLoads("Interstitial", true);
    bridge->AnswerShows("Interstitial", true);
    StartLifeCycle();
    Raise(GameState::Playing);  // the cold-start app-open is given up
    GameSeconds(70);
    ASSERT_TRUE(Hub().IsAppOpenReady());
    Raise(GameState::Restart);
    Step();
    ASSERT_TRUE(canvas->IsAdOpening());
    // The application leaves while the interstitial is still open and the close comes only
    // afterwards; this order makes it a departure from an open ad.
    World().SetApplicationPaused(true);
    bridge->UnitCallback("Interstitial")->OnAdClosed();
    Step();
    ASSERT_FALSE(canvas->IsAdOpening());
    GameSeconds(30);
    World().SetApplicationPaused(false);
    Step();
    EXPECT_EQ(bridge->Count("ShowAppOpen"), 0) << "left from an open ad 30 s ago";
    // Together with the 30 s before, this makes 61 s since the close, just over the interval.
    GameSeconds(31);
    // This time no ad is open when the application leaves, so the return may show the app-open.
    World().SetApplicationPaused(true);
    World().SetApplicationPaused(false);
    Step();
    EXPECT_EQ(bridge->Count("ShowAppOpen"), 1) << "more than the interval has passed";
}

TEST_F(LifeCycleTest, InterstitialsComeAtRestartsOnlyWhenTheRuleAllows) {
    bridge->AnswerLoads("Interstitial", true);
    bridge->AnswerShows("Interstitial", true);
    StartLifeCycle();
    GameSeconds(70);
    Raise(GameState::Restart);
    Step();
    ASSERT_EQ(bridge->Count("ShowInterstitial"), 1);
    EXPECT_TRUE(Essential::SystemUtility::IsPaused());
    bridge->UnitCallback("Interstitial")->OnAdClosed();
    Step();
    EXPECT_FALSE(Essential::SystemUtility::IsPaused());
    GameSeconds(30);
    Raise(GameState::Restore);
    Step();
    EXPECT_EQ(bridge->Count("ShowInterstitial"), 1) << "30 s after the last close";
    // The refused request at 30 s does not restart the interval: 30 + 31 = 61 s after the last
    // close is enough.
    GameSeconds(31);
    Raise(GameState::Restart);
    Step();
    EXPECT_EQ(bridge->Count("ShowInterstitial"), 2);
}

TEST_F(LifeCycleTest, QuittingDestroysEveryAd) {
    Engine::Screen::SetSize(1920, 1080);
    bridge->AnswerLoads("Interstitial", true);
    StartLifeCycle();
    GameSeconds(6);
    ASSERT_EQ(bridge->Count("InitInterstitial"), 1);
    World().Quit();
    // Counted right after Quit, without another step, so the ads have to be destroyed during the
    // call itself.
    EXPECT_EQ(bridge->Count("DestroyInterstitial"), 1);
    EXPECT_EQ(bridge->Count("DestroyBanner"), 1);
}

struct TapCase {
    const char* name;
    // Must be in ascending order, since the test only steps forward to each time.
    std::vector<float> pressTimes;  // seconds after the first press
    int exitDialogs;
};

class BackKeyTest : public LifeCycleWorld, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BackKeyTest, TwoPressesWithinASecondOpenTheExitDialog) {
    StartLifeCycle();
    // The usual quarter-second step is too coarse for presses 0.1 s apart.
    constexpr float c_Tick = 0.05f;
    float now = 0;
    for (float at : GetParam().pressTimes) {
        // Half a tick of tolerance absorbs the rounding from adding 0.05 repeatedly. For a press
        // at 0.1 the first press has already used one tick, so one more frame brings the clock to
        // 0.1 and the loop ends.
        while (now + c_Tick / 2 < at) {
            World().StepFrames(1, c_Tick);
            now += c_Tick;
        }
        Engine::BackKey::Press();
        World().StepFrames(1, c_Tick);
        now += c_Tick;
    }
    // Another 1.5 s, so a dialog that opened late would still be counted.
    World().StepFrames(30, c_Tick);
    EXPECT_EQ(sdk->Count("OnAppExit"), GetParam().exitDialogs);
}

// A pair of presses is used up by the dialog it opens: the third quick press starts a new pair and
// gives nothing alone, while the fourth completes it and gives a second dialog.
INSTANTIATE_TEST_SUITE_P(Presses, BackKeyTest,
                         ::testing::Values(TapCase{"Apart0_8s", {0.0f, 0.8f}, 1}, TapCase{"Apart1_2s", {0.0f, 1.2f}, 0},
                                           TapCase{"ThreeQuick", {0.0f, 0.1f, 0.2f}, 1},
                                           TapCase{"FourQuick", {0.0f, 0.1f, 0.2f, 0.3f}, 2},
                                           TapCase{"Single", {0.0f}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeCycleTest, OnlyAConfirmedExitQuits) {
    StartLifeCycle();
    // The two presses are one 0.25 s frame apart, well within the second.
    Engine::BackKey::Press();
    Step();
    Engine::BackKey::Press();
    Step();
    ASSERT_TRUE(sdk->exitCallback);
    // The same callback is answered twice, first with a cancel, to show that an answer alone does
    // not quit; the step after each lets it take effect.
    sdk->exitCallback->OnExit(Vendor::c_ExitCancelled);
    Step();
    EXPECT_FALSE(World().QuitRequested());
    sdk->exitCallback->OnExit(Vendor::c_ExitConfirmed);
    Step();
    EXPECT_TRUE(World().QuitRequested());
}

TEST(MiAccountInfoTest, ParsesTheVendorKeys) {
    EXPECT_EQ(Vendor::MiAccountInfo::parse(nullptr), nullptr);
    // The uid is -(2^53 + 1), which a double cannot hold exactly, so the check fails if the number
    // ever passes through one. Both name keys are present to show that "nikename" is the one read.
    std::map<std::string, std::string> record{{"uid", "-9007199254740993"}, {"sessionId", "s"}, {"nikename", "Ann"}, {"nickname", "x"}};
    auto info = Vendor::MiAccountInfo::parse(&record);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->uid, -9007199254740993LL);
    EXPECT_EQ(info->sessionId, "s");
    EXPECT_EQ(info->nikename, "Ann");
    std::map<std::string, std::string> bad{{"uid", "12x"}};
    // Trailing characters make the whole number invalid: the result is 0, not 12, and the record
    // itself is still returned.
    EXPECT_EQ(Vendor::MiAccountInfo::parse(&bad)->uid, 0);
}

}  // namespace
}  // namespace Korvan::Testing
