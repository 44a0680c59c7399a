// Heap allocations per created tween after warm-up: 200 tweens made and completed every frame
// for 10,000 frames (float tweens with callbacks, plain values, transform moves, shakes and
// two-tween sequences), counted by a replaced global operator new.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Entity.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"


namespace {
namespace Tw = Korvan::Tween;
using Korvan::Engine::Vector3;

constexpr int c_Frames = 10000;
// These frames run but are not counted, so storage that grows once and is then reused does not
// weigh on the result.
constexpr int c_WarmUpFrames = 100;
// Sizes the value array and is also the divisor of allocs_per_tween, so it has to follow any
// change to what makeFrame creates.
constexpr int c_PerFrame = 200;
// Longer than every duration used below: a frame is about 0.0167 s and the longest tween 0.01 s,
// so one Update takes a tween past its end.
constexpr float c_Frame = 1.0f / 60.0f;

void CreateAndComplete(benchmark::State& state) {
    Korvan::Engine::World world;
    std::vector<Korvan::Engine::Transform*> transforms;
    for (int i = 0; i < 20; ++i) transforms.push_back(&Korvan::Engine::Entity::Create("Target")->GetTransform());
    std::vector<float> values(c_PerFrame, 0.0f);
    long long completed = 0;
    Tw::TweenSystem& system = Tw::TweenSystem::Get();

    auto makeFrame = [&] {
        // 200 tweens: 80 float tweens with callbacks, 40 values, 40 transform moves, 20 shakes,
        // 10 sequences of two (each sequence and its children count as three).
        for (int i = 0; i < 80; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            // The getter supplies the start value, so OnKill puts the slot back to 0; otherwise
            // the next tween on it would start at its target of 1.
            Tw::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.01f)
                .SetEase(Tw::Ease::OutBack)
                .OnComplete([&completed] { ++completed; })
                .OnKill([v] { *v = 0.0f; });
        }
        for (int i = 0; i < 40; ++i) {
            // Slots 80 to 119, clear of the 0 to 79 used by the callback tweens.
            float* v = &values[static_cast<size_t>(80 + i)];
            Tw::Value(0.0f, 1.0f, 0.01f, [v](float x) { *v = x; });
        }
        // Two moves for each of the 20 transforms, since i % 20 goes round twice.
        for (int i = 0; i < 40; ++i) Tw::LocalMoveY(*transforms[static_cast<size_t>(i % 20)], 1.0f, 0.01f);
        for (int i = 0; i < 20; ++i) Tw::ShakePosition(*transforms[static_cast<size_t>(i)], 0.01f, Vector3{0.1f, 0.1f, 0.3f}, {.vibrato = 50});
        for (int i = 0; i < 10; ++i) {
            Tw::Sequence s = Tw::Sequence::Create();
            // Scales targets 0 to 9 and moves targets 10 to 19. Even end to end the two would take
            // 0.01 s, still within one frame.
            s.Append(Tw::Scale(*transforms[static_cast<size_t>(i)], 1.0f, 0.005f)).Join(Tw::LocalMoveX(*transforms[static_cast<size_t>(i + 10)], 0.0f, 0.005f));
            s.AppendCallback([&completed] { ++completed; });
        }
    };

    for (auto _ : state) {
        long long before = 0;
        for (int frame = 0; frame < c_Frames; ++frame) {
            // Read before frame 100 creates its tweens, so frames 100 to 9,999 are counted in
            // full, updates and callbacks included.
            if (frame == c_WarmUpFrames) before = Korvan::Bench::AllocationCount();
            makeFrame();
            system.Update(c_Frame);
        }
        const long long allocations = Korvan::Bench::AllocationCount() - before;
        // 9,900 frames of 200 tweens, 1,980,000 in all.
        const double created = static_cast<double>(c_Frames - c_WarmUpFrames) * c_PerFrame;
        state.counters["allocations"] = static_cast<double>(allocations);
        state.counters["allocs_per_tween"] = static_cast<double>(allocations) / created;
        state.counters["tweens_created"] = created;
        state.counters["alive_at_end"] = Tw::ActiveCount();
    }
    benchmark::DoNotOptimize(completed);
}

}  // namespace

// One iteration is already the whole 10,000-frame run, so the library must not choose its own
// count and repeat it.
BENCHMARK(CreateAndComplete)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
