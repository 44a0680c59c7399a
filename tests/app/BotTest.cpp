// The bot's level reports, played on the real game.
#include <gtest/gtest.h>

#include <vector>

#include "app/Bot.h"
#include "game/BalloonBehaviour.h"
#include "platform/engine/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/services/AnalyticsService.h"
#include "tests/game/GameWorld.h"

using namespace Korvan;
using Essential::GameState;

using BotTest = Testing::GameWorld;

// Lets the bot play the real game frame by frame and checks what it reports and when it first
// touches. Each loop ticks the bot, advances one frame and then reads the game state, so
// everything noted belongs to the frame just played. The first test forces a loss and bursts
// balloons late, to prove that the report waits for the final score. The second records per level
// when Ready and Playing began and whether the slide hint was up.
TEST_F(BotTest, ALostLevelIsReportedWithTheScoreItFinallyReached) {
    Services::AnalyticsService::OpenInMemory();
    Boot();
    App::Bot bot;
    auto& score = Essential::Score::Singleton();
    bool lost = false, burstAtLost = false;
    // -1 means not seen yet; scores here do not go below zero.
    int atOver = -1, reached = -1;
    std::vector<App::LevelResult> results;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        bot.Tick();  // as the headless runner does: the bot, then the frame
        Frames(1);
        const GameState state = State();
        // Waits for a few points so that the lost level has a score to report, and fires once
        // only.
        if (state == GameState::Playing && !lost && score.Value() >= 3) {
            Essential::GameStateInfo::Singleton().Update(GameState::Lose);  // as a bomb does
            lost = true;
        }
        if (state == GameState::Lost && !burstAtLost) {
            // The tail of a fuse chain: balloons that burst now earn their points after Over.
            int burst = 0;
            // Takes three balloons that can still burst, passing over those already exploded or
            // replaced by a bomb.
            for (auto* b : Engine::World::Current().FindObjectsOfType<Game::BalloonBehaviour>())
                if (burst < 3 && !b->IsExploded() && !b->IsReplacedByBomb()) {
                    b->Explode();
                    ++burst;
                }
            ASSERT_EQ(burst, 3);
            burstAtLost = true;
        }
        if (state == GameState::Over && atOver < 0) atOver = score.Value();
        // Overwritten on each Restore frame, so it ends up with the last score before the reset.
        if (lost && state == GameState::Restore) reached = score.Value();  // until Ready resets it
        // Collected before the break below, so a report that comes out in the very frame Ready
        // returns is not missed.
        for (const App::LevelResult& r : bot.Consume()) results.push_back(r);
        if (lost && state == GameState::Ready) break;
    }
    ASSERT_TRUE(lost && burstAtLost) << "state " << Essential::GameStateName(State());
    ASSERT_EQ(State(), GameState::Ready) << "the bot restored the level";
    ASSERT_GT(reached, atOver) << "points landed after Over";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].won);
    EXPECT_EQ(results[0].level, 1);
    EXPECT_EQ(results[0].score, reached);
}

// The bot's first touch comes a moment after Ready, as a person's does: the slide hint shows
// while the level waits and is gone for the whole descent, on every level.
TEST_F(BotTest, TheFirstTouchWaitsLikeAPersonSoTheSlideHintComesAndGoes) {
    Services::AnalyticsService::OpenInMemory();
    Boot();
    App::Bot bot(5);
    Engine::Entity* hint = nullptr;
    for (auto* r : Engine::World::Current().FindObjectsOfType<Engine::RectTransform>(true))
        if (r->GetEntity().Name() == "SlideHint") hint = &r->GetEntity();
    ASSERT_NE(hint, nullptr);
    // One entry per level played; a negative time means that moment has not come.
    struct Level {
        double readyAt = -1, playingAt = -1;
        bool hintShown = false, hintWhilePlaying = false;
    };
    std::vector<Level> levels(1);
    GameState previous = GameState::None;
    for (int frame = 0; frame < 60 * 240 && bot.LevelsFinished() < 2; ++frame) {
        bot.Tick();
        Frames(1);
        const GameState state = State();
        const double now = Engine::Time::timeAsDouble();
        // Valid only until the emplace_back below, which may move the vector's storage; do not use
        // it after that line.
        Level& level = levels.back();
        // Comparing with the previous frame's state catches the frame in which Ready begins, not
        // each frame it lasts.
        if (state == GameState::Ready && previous != GameState::Ready) level.readyAt = now;
        if (state == GameState::Ready && hint->ActiveSelf()) level.hintShown = true;
        if (state == GameState::Playing && level.playingAt < 0) level.playingAt = now;
        if (state == GameState::Playing && hint->ActiveSelf()) level.hintWhilePlaying = true;
        // A restart may last several frames, yet only the first adds an entry: the new one has
        // playingAt at -1, so the condition is false until that level is played.
        if ((state == GameState::Restart || state == GameState::Restore) && level.playingAt >= 0) levels.emplace_back();
        previous = state;
        bot.Consume();
    }
    ASSERT_EQ(bot.LevelsFinished(), 2);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const Level& level = levels[i];
        ASSERT_GE(level.readyAt, 0);
        ASSERT_GE(level.playingAt, 0);
        EXPECT_GE(level.playingAt - level.readyAt, App::Bot::c_MinFirstTouchDelay);
        // The times are read once a frame, so the measured delay can run slightly over the limit;
        // 0.05 s is three frames at 60 a second.
        EXPECT_LE(level.playingAt - level.readyAt, App::Bot::c_MaxFirstTouchDelay + 0.05);
        EXPECT_TRUE(level.hintShown) << "the hint never showed before the first touch";
        EXPECT_FALSE(level.hintWhilePlaying) << "the hint stayed up after the first touch";
    }
}
