// The game's canvases, laid out: a frame in which nothing the layout reads has changed (the
// usual case, asked twice per windowed frame: after LateUpdate and before drawing) against a
// layout from scratch (what every such call cost before layouts were skipped).
#include <benchmark/benchmark.h>

#include "app/BotPlay.h"
#include "bench/AllocationCounter.h"
#include "essential/GameStateInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/render/UiSystem.h"

namespace {
using namespace Korvan;

// A headless game at level 1, its canvases up and the level Ready.
struct ReadyGame {
    Engine::World world;
    ReadyGame() {
        Engine::Debug::SetEchoToStderr(false);
        App::HeadlessGame game;
        game.contentDir = KORVAN_BENCH_CONTENT_DIR;
        game.beforeBoot = [](Engine::World&) { Engine::Screen::SetSize(1080, 1920); };
        App::BootHeadlessGame(world, game);
        for (int i = 0; i < 600 && Essential::GameStateInfo::Singleton().State != Essential::GameState::Ready; ++i)
            world.Step(App::c_HeadlessFrame);
        world.StepFrames(10, App::c_HeadlessFrame);
    }
};

void BM_UiLayout_NothingChanged(benchmark::State& state) {
    ReadyGame g;
    Render::UiSystem& ui = g.world.System<Render::UiSystem>();
    ui.Layout();
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        ui.Layout();
        benchmark::DoNotOptimize(ui.RootCanvases().data());
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
void BM_UiLayout_FromScratch(benchmark::State& state) {
    ReadyGame g;
    Render::UiSystem& ui = g.world.System<Render::UiSystem>();
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        ui.InvalidateLayout();
        ui.Layout();
        benchmark::DoNotOptimize(ui.RootCanvases().data());
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiLayout_NothingChanged);
BENCHMARK(BM_UiLayout_FromScratch);
}  // namespace

BENCHMARK_MAIN();
