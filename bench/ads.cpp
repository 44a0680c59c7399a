// What the ad subsystem costs a frame when no ad is on screen, side by side with the same world
// without it: the ads canvas and banner stop, the sign-in object, the simulated platform and its
// per-frame clock, the window's ad screens and the headless viewer, after consent, sign-in and
// loading have finished (banner shown, interstitial and reward ready). Both worlds have the
// game's interface canvas. Heap allocations per measured frame are counted by a replaced global
// operator new. Measured here (RelWithDebInfo): ~360 ns without, ~1.75 µs with; 2 and 4
// allocations a frame. The two more are the UI system's list of root canvases growing each frame
// to hold the two ad canvases (found with a trap in operator new); the ad code allocates none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "bench/AllocationCounter.h"
#include "ads/AdHub.h"
#include "ads/xiaomi/MiOauthInitializer.h"
#include "app/AdScreens.h"
#include "app/AdSession.h"
#include "content/AdsUi.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/engine/World.h"


namespace {
using namespace Korvan;
constexpr float c_Frame = 1.0f / 60.0f;

void Frames(benchmark::State& state, Engine::World& world, App::AdSession* ads) {
    long long frames = 0;
    const long long before = Korvan::Bench::AllocationCount();
    for (auto _ : state) {
        world.Step(c_Frame);
        if (ads) ads->View();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(Korvan::Bench::AllocationCount() - before) / static_cast<double>(frames);
}

// The game's own interface canvas, in both worlds: the canvas layout's cost is the game's.
void GameCanvas() {
    Engine::Entity* e = Engine::Entity::Create("View");
    e->AddComponent<Engine::Canvas>();
    e->AddComponent<Engine::RectTransform>();
}

void FrameWithoutAds(benchmark::State& state) {
    Engine::World world;
    Engine::Prefs::OpenInMemory();
    world.SetBuildList({{"Main", &GameCanvas}});
    world.Boot();
    world.StepFrames(60, c_Frame);
    Frames(state, world, nullptr);
}

void FrameWithAdsAndNoAdOnScreen(benchmark::State& state) {
    Engine::World world;
    Engine::Prefs::OpenInMemory();
    App::AdOptions options;
    options.fill = 1;
    App::AdSession ads(world, options, 1, true);
    world.SetBuildList({{"Main", [] {
                             GameCanvas();
                             Content::BuildAdsUi(KORVAN_BENCH_CONTENT_DIR);
                         }}});
    world.AddStartupHookAfterSceneLoad(&Business::Ads::Internal::XiaoMi::MiOauthInitializer::Lay);
    world.Boot();
    App::BuildAdScreens(ads);
    // Consent, sign-in, start-up and the first loads; then the loaders' checks have settled.
    for (int i = 0; i < 60 * 30; ++i) {
        world.Step(c_Frame);
        ads.View();
    }
    if (!Business::Ads::AdHub::Singleton().IsInterstitialReady() || !ads.Platform()->Screen().banner) {
        state.SkipWithError("the ads did not start");
        return;
    }
    Frames(state, world, &ads);
}
}  // namespace

BENCHMARK(FrameWithoutAds)->MinTime(2.0);
BENCHMARK(FrameWithAdsAndNoAdOnScreen)->MinTime(2.0);
BENCHMARK_MAIN();
