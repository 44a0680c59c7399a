// The platform's screens as the window shows them: the privacy dialog and its buttons, the kept
// answer, the full-screen ad and its close button, the banner's side.
#include <gtest/gtest.h>

#include "app/AdScreens.h"
#include "app/AdSession.h"
#include "content/AdsUi.h"
#include "ads/xiaomi/MiOauthInitializer.h"
#include "ads/AdHub.h"
#include "essential/GameStateInfo.h"
#include "essential/SystemUtility.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Button.h"
#include "platform/render/RectTransform.h"
#include "tests/support/TestWorld.h"

using namespace Korvan;

namespace {

// Runs the ads as a window run does and plays the part of the person at the screen. Start makes
// the session, boots the world, builds the screens on top and finds their behaviour in the world.
// After that each test alternates Step, which lets frames pass, with Click, which presses a button
// by name. Results are read both from the screens' entities and from the platform's log, so a test
// sees what is shown as well as what was sent. Options and kept preferences have to be set before
// Start.
class AdScreensTest : public Testing::TestWorld {
protected:
    // A window run's start: the platform, the ads canvas, the sign-in object and the screens.
    void Start(App::AdOptions options = {}) {
        session = std::make_unique<App::AdSession>(World(), options, 9, false);
        World().SetBuildList({{"Main", [] { Content::BuildAdsUi(KORVAN_TEST_CONTENT_DIR); }}});
        World().AddStartupHookAfterSceneLoad(&Business::Ads::Internal::XiaoMi::MiOauthInitializer::Lay);
        World().Boot();
        App::BuildAdScreens(*session);
        screens = World().FindObjectOfType<App::AdScreensBehaviour>();
        ASSERT_NE(screens, nullptr);
        // Gives the screens a few frames, so that a test can check what is shown as soon as Start
        // returns.
        Step(10);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            session->View();
        }
    }
    // Depth first: a child's name is compared before its own children are searched, and the first
    // match wins. The starting transform itself is not compared, and null means no match.
    static Engine::Entity* Descendant(Engine::Transform& t, const std::string& name) {
        for (Engine::Transform* c : t.Children()) {
            if (c->GetEntity().Name() == name) return &c->GetEntity();
            if (Engine::Entity* found = Descendant(*c, name)) return found;
        }
        return nullptr;
    }
    void Click(Engine::Entity& panel, const std::string& name) {
        Engine::Entity* e = Descendant(panel.GetTransform(), name);
        ASSERT_NE(e, nullptr) << name;
        // Presses the button directly, with no pointer event. The search by name ignores whether
        // an entity is active, so tests assert first that the panel or button is showing.
        e->GetComponent<Engine::Button>()->Click();
    }
    // Tests pass an empty format for events that belong to no ad kind, such as OnUserConsent.
    int Count(const char* format, const char* name) { return session->Platform()->Log().Count(format, name); }

    // Null until Start, because each test picks its own options first.
    std::unique_ptr<App::AdSession> session;
    App::AdScreensBehaviour* screens = nullptr;
};

TEST_F(AdScreensTest, TheDialogWaitsForThePlayerAndAnAcceptanceIsKept) {
    Start();
    ASSERT_TRUE(screens->Consent->ActiveSelf());
    Step(120);
    EXPECT_TRUE(screens->Consent->ActiveSelf()) << "the window waits for the player";
    EXPECT_EQ(Count("", "OnStartLogin"), 0);
    EXPECT_EQ(Count("Banner", "InitBanner"), 0);
    Click(*screens->Consent, "Accept");
    Step(60 * 7);  // sign-in, start-up, the banner's load and its first check
    EXPECT_FALSE(screens->Consent->ActiveSelf());
    EXPECT_EQ(Engine::Prefs::GetInt(App::c_ConsentKey), 1);
    EXPECT_EQ(Count("", "OnUserConsent"), 1);
    EXPECT_EQ(Count("Banner", "InitBanner"), 1) << "signed in, the ads start";
    ASSERT_TRUE(screens->Banner->ActiveSelf());
    EXPECT_EQ(screens->Banner->GetComponent<Engine::RectTransform>()->anchorMin().y, 0.0f) << "the stop is at the bottom";
}

TEST_F(AdScreensTest, AKeptAnswerSkipsTheDialog) {
    // Has to be stored before Start, which boots the game and builds the screens.
    Engine::Prefs::SetInt(App::c_ConsentKey, 1);
    Start();
    Step(60);
    EXPECT_FALSE(screens->Consent->ActiveSelf());
    // The consent is still reported to the platform once, though no dialog asked for it.
    EXPECT_EQ(Count("", "OnUserConsent"), 1);
}

TEST_F(AdScreensTest, RefusingQuitsAndIsNotKept) {
    Start();
    Click(*screens->Consent, "Refuse");
    Step(3);
    EXPECT_TRUE(World().QuitRequested());
    // The default of -1 tells a missing key from a stored 0: a refusal must leave nothing behind.
    EXPECT_EQ(Engine::Prefs::GetInt(App::c_ConsentKey, -1), -1);
    EXPECT_EQ(Count("Interstitial", "InitInterstitial"), 0);
}

TEST_F(AdScreensTest, AFullScreenAdCoversThePausedGameUntilItsCloseButton) {
    App::AdOptions options;
    // Every load succeeds, so the interstitial is sure to be ready when the test asks for it.
    options.fill = 1;
    options.consent = "accept";
    Start(options);
    // At 60 frames a second this is 62 s, enough to pass the 60 s that must go by before an
    // interstitial.
    Step(60 * 62);
    ASSERT_TRUE(Business::Ads::AdHub::Singleton().IsInterstitialReady());
    // Sets the restart state directly, the moment at which an interstitial may open, without
    // playing a level to its end.
    Essential::GameStateInfo::Singleton().Update(Essential::GameState::Restart);
    Step(30);
    ASSERT_TRUE(screens->FullScreen->ActiveSelf());
    EXPECT_TRUE(Essential::SystemUtility::IsPaused());
    EXPECT_FALSE(screens->CloseButton->ActiveSelf()) << "the countdown runs first";
    EXPECT_NE(screens->Countdown->text().find("Closes in"), std::string::npos);
    Step(60 * 6);
    ASSERT_TRUE(screens->FullScreen->ActiveSelf()) << "the window's viewer is the player: no close by itself";
    ASSERT_TRUE(screens->CloseButton->ActiveSelf());
    Click(*screens->FullScreen, "Close");
    Step(3);
    EXPECT_FALSE(screens->FullScreen->ActiveSelf());
    EXPECT_FALSE(Essential::SystemUtility::IsPaused());
}

TEST_F(AdScreensTest, TwoQuickBackPressesOpenTheExitDialogAndLeaveQuits) {
    App::AdOptions options;
    options.consent = "accept";
    Start(options);
    // Staying comes first, since leaving asks the world to quit; the same run then shows that the
    // dialog can open again.
    for (bool leave : {false, true}) {
        Engine::BackKey::Press();
        Step(20);
        Engine::BackKey::Press();
        Step(3);
        ASSERT_TRUE(screens->Exit->ActiveSelf()) << "leave: " << leave;
        Click(*screens->Exit, leave ? "Leave" : "Stay");
        Step(3);
        EXPECT_FALSE(screens->Exit->ActiveSelf());
        EXPECT_EQ(World().QuitRequested(), leave);
        Step(90);  // more than the double-tap time
    }
    // One for each round, whichever button was pressed.
    EXPECT_EQ(Count("", "OnExit"), 2);
}

}  // namespace
