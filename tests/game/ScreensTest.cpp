// What the player reads: legible HUD text, the end panels with their breakdown and buttons, the
// count-up at a landing, the pause overlay, the bomb's flash and the setting icons.
#include <gtest/gtest.h>

#include "content/UiBehaviours.h"
#include "essential/Score.h"
#include "game/AssetTree.h"
#include "game/EndBehaviour.h"
#include "game/LevelTally.h"
#include "kit/popup/ScoreRewardBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/Collider.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Contrast.h"
#include "platform/render/RectTransform.h"
#include "platform/render/TextRaster.h"
#include "platform/services/HapticsService.h"
#include "tests/game/GameWorld.h"
#include "tests/support/UiLookup.h"

using namespace Korvan;
using Essential::GameState;
using Essential::GameStateInfo;
using Essential::Score;

using Testing::Named;

namespace {
std::string TextOf(Engine::Entity* e) {
    auto* t = e ? e->GetComponentInChildren<Engine::Text>(true) : nullptr;
    return t ? t->text() : "<none>";
}
// The row's value, e.g. Value("TotalRow", win).
std::string Value(const std::string& row, Engine::Entity* panel) { return TextOf(Named("Value", Named(row, panel))); }
}  // namespace

class ScreensTest : public Korvan::Testing::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Boot();
        // A fatal failure here also keeps the test body from running, so no test works on a
        // half-started game.
        ASSERT_TRUE(RunUntilState(GameState::Ready, 5));
        Frames(2);
    }
    // Lands the pin on a platform with `before` points; returns the multiplier.
    int Land(int before) {
        GameStateInfo::Singleton().Update(GameState::Playing);
        // Written after Playing begins and followed by a frame, so the HUD can take up `before` as
        // the start of its count-up.
        Score::Singleton().SetValue(before);
        Frames(1);
        auto* platform = World().FindObjectOfType<Game::EndPlatformScoreBehaviour>();
        auto* pin = Game::PinBehaviour::Instance()->GetEntity().GetComponentInChildren<Engine::Collider>(true);
        // Calling the trigger directly needs no physics contact, so the landing happens at exactly
        // the score set above.
        platform->OnTriggerEnter(pin);
        // The platform's Score() is a factor, not points: with 7 before and a factor of 3, the
        // total is 21.
        return platform->Score();
    }
};

TEST_F(ScreensTest, EveryTextReadsAgainstItsOutline) {
    std::vector<Engine::Text*> texts;
    for (auto* t : World().FindObjectsOfType<Engine::Text>(true))
        if (t->GetEntity().GetComponentInParent<Engine::Canvas>()) texts.push_back(t);
    auto* tree = Game::AssetTree::Singleton();
    // The reward pop-up's text is on a template held by the asset tree, so it joins the list by
    // hand.
    texts.push_back(tree->ScoreRewardTemplate->ScoreText.Get());
    // Without this, a lookup that found no text would leave the loop below nothing to check and
    // the test would pass.
    ASSERT_GT(texts.size(), 10u);
    std::vector<std::pair<std::string, Engine::Color>> colours;
    for (auto* t : texts) colours.emplace_back(t->GetEntity().Name() + " \"" + t->text() + "\"", t->color());
    colours.emplace_back("star pop-up", Engine::Color{0xD1 / 255.0f, 0x36 / 255.0f, 0xBB / 255.0f, 1});
    const Engine::Color outline = Render::TextRaster::OutlineColor();
    for (const auto& [what, c] : colours) {
        SCOPED_TRACE(what);
        // The renderer tints glyph and outline alike; an opaque text needs no backdrop.
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_TRUE(Render::TextRaster::Outlines(c));
        // Multiplying channel by channel copies the tint: white text keeps the outline colour as
        // it is, while darker text darkens its outline too and so loses contrast.
        const Engine::Color tinted{outline.r * c.r, outline.g * c.g, outline.b * c.b, 1};
        EXPECT_GE(Render::ContrastRatio(c, tinted), 4.5f);
    }
}

TEST_F(ScreensTest, ALandingCountsTheHudScoreUpAndTheWinPanelBreaksItDown) {
    auto* hud = Named("ScoreLabel")->GetComponent<Content::HudScoreBehaviour>();
    const int m = Land(7);
    EXPECT_EQ(Score::Singleton().Value(), 7 * m) << "the score itself is multiplied at once";
    EXPECT_TRUE(Game::AssetTree::Singleton()->LandingAudio->isPlaying());
    Frames(1);
    // After one frame the label may have covered at most a quarter of the gain. With a factor of 3
    // the score goes from 7 to 21, so the limit is 7 + 14 / 4 = 10 in whole numbers.
    EXPECT_LE(hud->Shown(), 7 + (7 * m - 7) / 4);
    int last = hud->Shown();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The count-up may pause but must not run backwards, even if more points arrive while it
        // is climbing.
        EXPECT_GE(hud->Shown(), last);
        last = hud->Shown();
    }
    // The hero went on descending meanwhile: balloons may have added to it.
    EXPECT_EQ(last, Score::Singleton().Value());
    EXPECT_EQ(TextOf(Named("ScoreLabel")), std::to_string(last));

    ASSERT_TRUE(RunUntilState(GameState::Accomplished, 5));
    Frames(3);
    Engine::Entity* win = Named("WinPanel");
    ASSERT_TRUE(win->ActiveSelf());
    EXPECT_FALSE(Named("ScoreLabel")->GetComponent<Engine::Text>()->Enabled()) << "the score shows once, on the panel";
    EXPECT_EQ(win->GetComponent<Engine::Image>()->color().a, 1.0f) << "opaque";
    // Read only once the panel is up, because the score can grow past 7 * m between the landing
    // and this point.
    const int total = Score::Singleton().Value();
    EXPECT_EQ(Value("TotalRow", win), std::to_string(total));
    EXPECT_EQ(Value("MultiplierRow", win), "\u00D7" + std::to_string(m));
    EXPECT_EQ(Value("StarsRow", win), "0 \u00D7 5");
    EXPECT_EQ(Value("BalloonsRow", win), std::to_string(Game::CountLevel().balloons));
    // The late row holds what came in after the landing, total - 7 * m, and stays hidden when that
    // is zero.
    EXPECT_EQ(Named("LateRow", win)->ActiveSelf(), total > 7 * m);
    EXPECT_EQ(TextOf(Named("RestartButton")), "Next level");

    // A fuse chain still bursting behind the panel: its points come unmultiplied.
    Score::Singleton().SetValue(total + 2);
    // One frame has to be enough for an open panel to pick up the change. With a factor of 3 and
    // no earlier late points, 21 becomes 23 and the late row reads "+2".
    Frames(1);
    EXPECT_TRUE(Named("LateRow", win)->ActiveSelf());
    EXPECT_EQ(Value("LateRow", win), "+" + std::to_string(total + 2 - 7 * m));
    EXPECT_EQ(Value("TotalRow", win), std::to_string(total + 2));
}

TEST_F(ScreensTest, ABombFlashesAndTheLossPanelShowsTheScoreAndTryAgain) {
    GameStateInfo::Singleton().Update(GameState::Playing);
    Score::Singleton().SetValue(13);
    GameStateInfo::Singleton().Update(GameState::Lose);
    Engine::Entity* flash = Named("BombFlash");
    // No frame has run since the state changed, so the change itself must switch the flash on.
    EXPECT_TRUE(flash->ActiveSelf());
    Frames(2);
    const float bright = flash->GetComponent<Engine::Image>()->color().a;
    EXPECT_GT(bright, 0.3f);
    Seconds(0.5f);
    EXPECT_FALSE(flash->ActiveSelf()) << "the flash is over";

    // Over is reached by letting the game run on from Lose, not by forcing it, so the panel opens
    // through the game's own sequence.
    ASSERT_TRUE(RunUntilState(GameState::Over, 5));
    Frames(3);
    Engine::Entity* lose = Named("LosePanel");
    ASSERT_TRUE(lose->ActiveSelf());
    EXPECT_FALSE(Named("ScoreLabel")->GetComponent<Engine::Text>()->Enabled());
    // Compared with the live score, not with the 13 set above, so points added in the meantime do
    // not break the check.
    EXPECT_EQ(Value("ScoreRow", lose), std::to_string(Score::Singleton().Value()));
    EXPECT_EQ(TextOf(Named("RestartButton")), "Try again");
}

TEST_F(ScreensTest, FocusLossShowsThePauseOverlayUntilTheGameComesBack) {
    Engine::Entity* overlay = Named("PauseOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->ActiveSelf());
    World().SetApplicationPaused(true);
    // No frame is stepped between the pause call and this check, so the overlay has to follow
    // within the call; the same holds for hiding it.
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(TextOf(overlay), "Paused \u2014 tap to continue");
    World().SetApplicationPaused(false);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(ScreensTest, TheSettingIconsSwitchAndRemember) {
    for (const char* name : {"SoundToggle", "HapticsToggle"}) {
        SCOPED_TRACE(name);
        auto* toggle = Named(name)->GetComponent<Content::SettingToggleBehaviour>();
        ASSERT_TRUE(toggle->Icon);
        // Both settings are expected to be on when the test begins; the two clicks take each one
        // off and back on.
        EXPECT_EQ(toggle->Icon->sprite(), toggle->OnIcon);
        EXPECT_NE(toggle->OnIcon, toggle->OffIcon);
        Named(name)->GetComponent<Engine::Button>()->Click();
        EXPECT_EQ(toggle->Icon->sprite(), toggle->OffIcon);
        const bool sound = std::string(name) == "SoundToggle";
        // Muted() is true when sound is off, but IsEnabled() is true when haptics are on. Only the
        // second is negated, so both branches mean "switched off".
        EXPECT_EQ(sound ? Audio::AudioSystem::Muted() : !Services::HapticsService::IsEnabled(), true);
        // The default of 1 would be returned if nothing had been stored, so reading 0 proves that
        // the click saved the setting.
        EXPECT_EQ(Engine::Prefs::GetInt(sound ? "SoundOn" : "HapticsOn", 1), 0);
        Named(name)->GetComponent<Engine::Button>()->Click();
        EXPECT_EQ(toggle->Icon->sprite(), toggle->OnIcon);
        EXPECT_FALSE(sound ? Audio::AudioSystem::Muted() : !Services::HapticsService::IsEnabled());
    }
}
