// The bot's level reports, played on the real game.
#include <gtest/gtest.h>

#include <vector>

#include "app/Bot.h"
#include "game/BalloonBehaviour.h"
#include "platform/services/AnalyticsService.h"
#include "tests/game/GameWorld.h"

using namespace Korvan;
using Essential::GameState;

using BotTest = Testing::GameWorld;

TEST_F(BotTest, ALostLevelIsReportedWithTheScoreItFinallyReached) {
    Services::AnalyticsService::OpenInMemory();
    Boot();
    App::Bot bot;
    auto& score = Essential::Score::Singleton();
    bool lost = false, burstAtLost = false;
    int atOver = -1, reached = -1;
    std::vector<App::LevelResult> results;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        bot.Tick();  // as the headless runner does: the bot, then the frame
        Frames(1);
        const GameState state = State();
        if (state == GameState::Playing && !lost && score.Value() >= 3) {
            Essential::GameStateInfo::Singleton().Update(GameState::Lose);  // as a bomb does
            lost = true;
        }
        if (state == GameState::Lost && !burstAtLost) {
            // The tail of a fuse chain: balloons that burst now earn their points after Over.
            int burst = 0;
            for (auto* b : Engine::World::Current().FindObjectsOfType<Game::BalloonBehaviour>())
                if (burst < 3 && !b->IsExploded() && !b->IsReplacedByBomb()) {
                    b->Explode();
                    ++burst;
                }
            ASSERT_EQ(burst, 3);
            burstAtLost = true;
        }
        if (state == GameState::Over && atOver < 0) atOver = score.Value();
        if (lost && state == GameState::Restore) reached = score.Value();  // until Ready resets it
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
