// A headless run of level 20 at a fixed 1/60 s step, from the scene load to the end of the
// descent: frames per second of CPU time and the p50 / p99 time of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Bot.h"
#include "app/RunSeed.h"
#include "content/Startup.h"
#include "essential/GameStateInfo.h"
#include "essential/LevelManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/services/AnalyticsService.h"

namespace {
using namespace Korvan;
using Essential::GameState;

void BM_Level20Descent(benchmark::State& state) {
    Engine::Debug::SetEchoToStderr(false);
    std::vector<double> frames;
    for (auto _ : state) {
        // One world per process: the game's singletons live for the whole run.
        static Engine::World* world = nullptr;
        if (world) {
            state.SkipWithError("run once per process");
            break;
        }
        world = new Engine::World();  // prefs, analytics and generators live in the world
        Engine::Prefs::OpenInMemory();
        Services::AnalyticsService::OpenInMemory();
        Engine::Prefs::SetInt("SucceedLevelIndexKey", 19);
        Engine::Random::InitState(20);
        Content::ConfigureWorld(*world, {KORVAN_BENCH_CONTENT_DIR});
        world->Boot();
        auto& info = Essential::GameStateInfo::Singleton();
        bool pressed = false;
        for (int i = 0; i < 60 * 120; ++i) {
            if (info.State == GameState::Ready && !pressed) {
                Input::PointerDown({540, 900});
                pressed = true;
            }
            auto t0 = std::chrono::steady_clock::now();
            world->Step(1.0f / 60.0f);
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (info.State == GameState::Accomplished || info.State == GameState::Over) break;
        }
        if (Essential::LevelManager::Singleton()->LevelIndex() != 20) state.SkipWithError("did not play level 20");
    }
    if (frames.empty()) return;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double f : frames) total += f;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["fps_cpu"] = static_cast<double>(frames.size()) / (total / 1e6);
    state.counters["p50_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["max_us"] = sorted.back();
}
BENCHMARK(BM_Level20Descent)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bot plays levels 16 to 20 from seed 7 (every generator of the run seeded, the same run each
// time): the time of each frame's Step, p50 / p99 over all of them.
void BM_BotLevels16To20(benchmark::State& state) {
    Engine::Debug::SetEchoToStderr(false);
    std::vector<double> frames;
    int played = 0;
    for (auto _ : state) {
        Engine::World world;
        App::SeedRun(7);
        Engine::Prefs::OpenInMemory();
        Services::AnalyticsService::OpenInMemory();
        Engine::Prefs::SetInt("SucceedLevelIndexKey", 15);
        Content::ConfigureWorld(world, {KORVAN_BENCH_CONTENT_DIR});
        world.Boot();
        App::Bot bot;
        for (int i = 0; i < 60 * 240 * 5 && played < 5 && !bot.Stalled(); ++i) {
            bot.Tick();
            auto t0 = std::chrono::steady_clock::now();
            world.Step(1.0f / 60.0f);
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            played += static_cast<int>(bot.Consume().size());
        }
    }
    if (played < 5) state.SkipWithError("the bot did not finish five levels");
    if (frames.empty()) return;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p50_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["max_us"] = sorted.back();
}
BENCHMARK(BM_BotLevels16To20)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
