// Two games side by side: each world owns its state, so two worlds on two threads play exactly
// as the same two runs played one after the other.
#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

#include "app/BotPlay.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"

using namespace Korvan;

namespace {

struct GameRun {
    std::vector<App::LevelResult> levels;
    long frames = 0;
    bool stalled = false;
};

// One headless game from scratch: its own world, seed and in-memory stores.
GameRun PlayGame(uint32_t seed, int levels) {
    Engine::World world;
    App::HeadlessGame game;
    game.seed = seed;
    game.contentDir = KORVAN_TEST_CONTENT_DIR;
    game.beforeBoot = [](Engine::World&) { Engine::Screen::SetSize(1080, 1920); };
    App::BootHeadlessGame(world, game);
    App::BotPlayResult r = App::PlayWithBot(world, levels);
    return {r.levels, r.frames, r.stalled};
}

bool Same(const App::LevelResult& a, const App::LevelResult& b) {
    return std::tie(a.level, a.won, a.balloons, a.stars, a.multiplier, a.score) ==
           std::tie(b.level, b.won, b.balloons, b.stars, b.multiplier, b.score);
}

void ExpectSameRun(const GameRun& a, const GameRun& b, const char* which) {
    EXPECT_FALSE(a.stalled) << which;
    EXPECT_EQ(a.frames, b.frames) << which;
    ASSERT_EQ(a.levels.size(), b.levels.size()) << which;
    for (size_t i = 0; i < a.levels.size(); ++i) EXPECT_TRUE(Same(a.levels[i], b.levels[i])) << which << ", level " << i + 1;
}

}  // namespace

TEST(ParallelWorlds, TwoGamesOnTwoThreadsPlayAsTheyDoOneAfterTheOther) {
    Engine::Debug::SetEchoToStderr(false);
    constexpr int c_Levels = 8;  // spinning clusters from level 5, bombs from 7
    const GameRun firstAlone = PlayGame(7, c_Levels);
    const GameRun secondAlone = PlayGame(1234, c_Levels);
    ASSERT_EQ(firstAlone.levels.size(), static_cast<size_t>(c_Levels));
    ASSERT_EQ(secondAlone.levels.size(), static_cast<size_t>(c_Levels));

    GameRun first, second;
    std::thread a([&] { first = PlayGame(7, c_Levels); });
    std::thread b([&] { second = PlayGame(1234, c_Levels); });
    a.join();
    b.join();
    ExpectSameRun(first, firstAlone, "seed 7");
    ExpectSameRun(second, secondAlone, "seed 1234");
}
