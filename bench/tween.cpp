// Advancing 64k tweens per frame: our library next to tweeny, the same work on both sides (an
// out-quad float or three-float tween from 0 to 1, written into an array every frame).
#include <benchmark/benchmark.h>

#include <cstdint>  // tweeny needs it first
#include <tweeny.h>

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {
namespace Tw = Korvan::Tween;
using Korvan::Engine::Vector3;

constexpr int c_Count = 1 << 16;
constexpr float c_Frame = 1.0f / 60.0f;
// Must stay an integer: tweeny's step reads an integer as milliseconds but a float as a fraction
// of the whole tween.
constexpr int c_FrameMs = 16;
// At 1/60 s a frame this lasts 6 million updates.
constexpr float c_LongSeconds = 1.0e5f;  // never ends during a run
constexpr int c_LongMs = 100000000;

void Korvan_Float(benchmark::State& state) {
    Korvan::Engine::World world;
    std::vector<float> values(c_Count, 0.0f);
    for (int i = 0; i < c_Count; ++i) {
        // The tween's getter and setter keep this pointer, so the vector has its full size from
        // the start and must not grow while the tweens run.
        float* v = &values[static_cast<size_t>(i)];
        Tw::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, c_LongSeconds).SetEase(Tw::Ease::OutQuad);
    }
    Tw::TweenSystem& system = Tw::TweenSystem::Get();
    for (auto _ : state) {
        system.Update(c_Frame);
        // With the clobber below, this makes the compiler treat the array as read, so the writes
        // of each frame cannot be dropped.
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    // One item is one tween advanced by one frame.
    state.SetItemsProcessed(state.iterations() * c_Count);
}

void Tweeny_Float(benchmark::State& state) {
    std::vector<float> values(c_Count, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(c_Count);
    // The order of the chain matters: during and via apply to the point added by the to before
    // them.
    for (int i = 0; i < c_Count; ++i) tweens.push_back(tweeny::from(0.0f).to(1.0f).during(c_LongMs).via(tweeny::easing::quadraticOut));
    for (auto _ : state) {
        // tweeny has no system to update, so the loop steps each tween and stores the value
        // itself, the work that the setters do in Korvan_Float.
        for (int i = 0; i < c_Count; ++i) values[static_cast<size_t>(i)] = tweens[static_cast<size_t>(i)].step(c_FrameMs);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_Count);
}

// As Korvan_Float, but one tween drives all three components through a single getter and setter.
void Korvan_Vector3(benchmark::State& state) {
    Korvan::Engine::World world;
    std::vector<Vector3> values(c_Count);
    for (int i = 0; i < c_Count; ++i) {
        Vector3* v = &values[static_cast<size_t>(i)];
        Tw::To([v] { return *v; }, [v](Vector3 x) { *v = x; }, Vector3{1, 1, 1}, c_LongSeconds).SetEase(Tw::Ease::OutQuad);
    }
    Tw::TweenSystem& system = Tw::TweenSystem::Get();
    for (auto _ : state) {
        system.Update(c_Frame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_Count);
}

void Tweeny_Vector3(benchmark::State& state) {
    std::vector<Vector3> values(c_Count);
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(c_Count);
    for (int i = 0; i < c_Count; ++i)
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f).to(1.0f, 1.0f, 1.0f).during(c_LongMs).via(tweeny::easing::quadraticOut));
    for (auto _ : state) {
        for (int i = 0; i < c_Count; ++i) {
            // With several values of one type, step returns an array of them, which is copied into
            // the vector by component.
            const auto& v = tweens[static_cast<size_t>(i)].step(c_FrameMs);
            values[static_cast<size_t>(i)] = {v[0], v[1], v[2]};
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_Count);
}

}  // namespace

// The times are for a whole frame of 65,536 tweens: about 655 µs would mean 10 ns a tween.
BENCHMARK(Korvan_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Korvan_Vector3)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny_Vector3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
