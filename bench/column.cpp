// Per-frame cost against the length of the column: the bot plays level 15 (the last level read
// from its file; its clusters spin) with 20, 60 and 120 clusters (level files in bench/data: ten
// cluster types that carry no bomb, so the bot plays to the end, repeated). Physics work
// should follow the pin, so a longer column should cost about what a short one does per frame.
// The second argument 0 keeps every collider in the broad phase (the far margin off), for the
// cost without it side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/BotPlay.h"
#include "essential/LevelManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
using namespace Korvan;
namespace fs = std::filesystem;

// The game's content with level 15 replaced by `levelFile`: links in a fresh directory.
fs::path ContentWithLevel15(const fs::path& levelFile) {
    std::string pattern = (fs::temp_directory_path() / "korvan_column_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a directory under " + fs::temp_directory_path().string());
    const fs::path dir = pattern;
    const fs::path content = KORVAN_BENCH_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    fs::create_directory(dir / "levels");
    for (const auto& entry : fs::directory_iterator(content / "levels"))
        if (entry.path().filename() != "level_15.json") fs::create_symlink(entry.path(), dir / "levels" / entry.path().filename());
    fs::create_symlink(levelFile, dir / "levels" / "level_15.json");
    return dir;
}

void BM_ColumnLevel15(benchmark::State& state) {
    Engine::Debug::SetEchoToStderr(false);
    const int clusters = static_cast<int>(state.range(0));
    const bool farMargin = state.range(1) != 0;
    const fs::path level = fs::path(KORVAN_BENCH_DATA_DIR) / ("column_" + std::to_string(clusters) + ".json");
    const fs::path content = ContentWithLevel15(level);
    std::vector<double> frames;
    bool played = false, level15 = false, won = false;
    for (auto _ : state) {
        Engine::World world;
        App::HeadlessGame game;
        game.contentDir = content;
        game.succeededLevels = 14;
        App::BootHeadlessGame(world, game);
        App::Bot bot;
        for (long i = 0; i < App::c_MaxFramesPerLevel && !played && !bot.Stalled(); ++i) {
            bot.Tick();
            if (!farMargin) world.System<Engine::PhysicsWorld>().SetFarMargin(0);  // the level sets it
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(App::c_HeadlessFrame);
            const auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            for (const App::LevelResult& r : bot.Consume()) {
                played = true;
                level15 = r.level == 15;
                won = r.won;
            }
        }
    }
    fs::remove_all(content);
    if (!level15) {
        state.SkipWithError("the bot did not finish level 15");
        return;
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double f : frames) total += f;
    state.counters["won"] = won;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["mean_us"] = total / static_cast<double>(frames.size());
    state.counters["p50_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}
BENCHMARK(BM_ColumnLevel15)
    ->ArgNames({"clusters", "far_margin"})
    ->ArgsProduct({{20, 60, 120}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
