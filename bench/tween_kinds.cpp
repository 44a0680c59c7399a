// Advancing 64k tweens per frame of every value kind but the plain float (which has its own
// fast path), interleaved in creation order so that consecutive tweens dispatch to different
// kinds: the cost of choosing a kind's read and write, next to each kind on its own
// (Korvan_OneKind/k, k as in MakeTween).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Material.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {
namespace Tw = Korvan::Tween;
using Korvan::Engine::Color;
using Korvan::Engine::Quaternion;
using Korvan::Engine::Transform;
using Korvan::Engine::Vector2;
using Korvan::Engine::Vector3;

constexpr int c_Count = 1 << 16;
constexpr int c_Targets = 1024;
constexpr float c_Frame = 1.0f / 60.0f;
constexpr float c_LongSeconds = 1.0e5f;  // never ends during a run

struct Targets {
    std::vector<Transform*> transforms;
    std::vector<std::shared_ptr<Korvan::Engine::Material>> materials;
    std::vector<Vector2> v2 = std::vector<Vector2>(c_Targets);
    std::vector<Vector3> v3 = std::vector<Vector3>(c_Targets);
    std::vector<Quaternion> q = std::vector<Quaternion>(c_Targets, Quaternion::Identity());
    std::vector<Color> colors = std::vector<Color>(c_Targets);

    Targets() {
        for (int i = 0; i < c_Targets; ++i) {
            transforms.push_back(&Korvan::Engine::Entity::Create("Target")->GetTransform());
            materials.push_back(std::make_shared<Korvan::Engine::Material>("Target"));
        }
    }
};

// One tween of kind `kind` (0..14) on target `n`.
void MakeTween(Targets& t, int kind, int n) {
    const size_t k = static_cast<size_t>(n % c_Targets);
    Transform& tr = *t.transforms[k];
    const auto& m = t.materials[k];
    switch (kind) {
        case 0: Tw::To([v = &t.v2[k]] { return *v; }, [v = &t.v2[k]](Vector2 x) { *v = x; }, Vector2{1, 1}, c_LongSeconds); break;
        case 1: Tw::To([v = &t.v3[k]] { return *v; }, [v = &t.v3[k]](Vector3 x) { *v = x; }, Vector3{1, 1, 1}, c_LongSeconds); break;
        case 2:
            Tw::To([v = &t.q[k]] { return *v; }, [v = &t.q[k]](Quaternion x) { *v = x; }, Quaternion::Euler({0, 90, 0}), c_LongSeconds);
            break;
        case 3: Tw::To([v = &t.colors[k]] { return *v; }, [v = &t.colors[k]](Color x) { *v = x; }, Color{0, 0, 0, 0}, c_LongSeconds); break;
        case 4: Tw::Move(tr, {1, 2, 3}, c_LongSeconds); break;
        case 5: Tw::LocalMove(tr, {1, 2, 3}, c_LongSeconds); break;
        case 6: Tw::MoveY(tr, 2.0f, c_LongSeconds); break;
        case 7: Tw::LocalMoveX(tr, 2.0f, c_LongSeconds); break;
        case 8: Tw::LocalRotate(tr, Vector3{0, 90, 0}, c_LongSeconds); break;
        case 9: Tw::LocalRotateBy(tr, {0, 360, 0}, c_LongSeconds); break;
        case 10: Tw::Scale(tr, 2.0f, c_LongSeconds); break;
        case 11: Tw::MaterialFloat(m, "_Outline", 1.0f, c_LongSeconds); break;
        case 12: Tw::MaterialColor(m, Color{0, 0, 0, 1}, c_LongSeconds); break;
        case 13: Tw::MaterialOffset(m, {1, 1}, c_LongSeconds); break;
        default: Tw::ShakePosition(tr, c_LongSeconds, 0.1f); break;
    }
}
constexpr int c_Kinds = 15;

// kind < 0: every kind in turn.
void Run(benchmark::State& state, int kind) {
    Korvan::Engine::World world;
    Targets targets;
    for (int i = 0; i < c_Count; ++i) MakeTween(targets, kind < 0 ? i % c_Kinds : kind, i);
    Tw::TweenSystem& system = Tw::TweenSystem::Get();
    system.Update(c_Frame);  // every tween reads its start value
    for (auto _ : state) {
        system.Update(c_Frame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_Count);
}

void Korvan_MixedKinds(benchmark::State& state) { Run(state, -1); }
void Korvan_OneKind(benchmark::State& state) { Run(state, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(Korvan_MixedKinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(Korvan_OneKind)->DenseRange(0, c_Kinds - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
