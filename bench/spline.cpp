// The mesh bender: one rebuild of a 1,000-vertex mesh along a 10-node spline (goal: under
// 100 µs), and a frame in which nothing changed (goal: ~0, no rebuild, no allocation). Heap
// allocations are counted by a replaced global operator new and reported per iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "bench/AllocationCounter.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/World.h"
#include "platform/spline/MeshBender.h"


namespace {
namespace Sp = Korvan::Splines;
using Korvan::Engine::Vector3;

// A tube of 25 rings × 40 vertices (1,000 vertices), 4 long along x.
std::shared_ptr<Korvan::Engine::Mesh> Tube() {
    auto mesh = std::make_shared<Korvan::Engine::Mesh>();
    constexpr int rings = 25, around = 40;
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) {
            const float angle = static_cast<float>(a) * 6.2831853f / around;
            // Dividing by rings - 1 puts the last ring exactly at the end: r = 24 gives x = 4, and
            // r = 12 gives x = 2.
            mesh->vertices.push_back({4.0f * static_cast<float>(r) / (rings - 1), 0.2f * std::cos(angle), 0.2f * std::sin(angle)});
            mesh->normals.push_back({0, std::cos(angle), std::sin(angle)});
            mesh->uv.push_back({static_cast<float>(r) / (rings - 1), static_cast<float>(a) / around});
        }
    // Stops one ring early because each quad reaches into the next ring: 24 bands of 40 quads make
    // 1,920 triangles.
    for (int r = 0; r + 1 < rings; ++r)
        for (int a = 0; a < around; ++a) {
            // The modulo closes the tube. In ring 0, a = 39 gives i = 39 and j = 0, so the last
            // quad joins the first vertex again and uses 40 and 79 from the next ring.
            const int i = r * around + a, j = r * around + (a + 1) % around;
            mesh->triangles.insert(mesh->triangles.end(), {i, j, j + around, i, j + around, i + around});
        }
    return mesh;
}

// Members are initialised in declaration order, which this relies on: the world exists before
// Create, which is passed no world, and the entity before its components.
struct Scene {
    Korvan::Engine::World world;
    Korvan::Engine::Entity* entity = Korvan::Engine::Entity::Create("Bent");
    Sp::Spline* spline = entity->AddComponent<Sp::Spline>();
    Sp::MeshBender* bender = entity->AddComponent<Sp::MeshBender>();
    Scene() {
        for (int i = 0; i < 10; ++i) {
            const Vector3 p{static_cast<float>(i) * 2, std::sin(static_cast<float>(i)), static_cast<float>(i % 3)};
            // The second vector is a point, not a bare offset: node 3 has x = 6 and its second
            // point x = 7.
            spline->AddNode({p, p + Vector3{1, 0.3f, 0}});
        }
        bender->SetSource(Sp::SourceMesh(Tube()));
        bender->SetMode(Sp::FillingMode::StretchToInterval);
        bender->SetInterval(*spline, 0.0f, 0.0f);
        // Built once here, so the first build's allocations fall before either benchmark takes its
        // starting count.
        bender->Compute();
    }
};

void BendRebuild(benchmark::State& state) {
    Scene scene;
    const long long before = Korvan::Bench::AllocationCount();
    for (auto _ : state) {
        // Called directly, so neither the frame loop nor the rest of the world is timed.
        scene.bender->Compute();
        benchmark::DoNotOptimize(scene.bender->Result().vertices.data());
    }
    state.counters["allocs/rebuild"] =
        static_cast<double>(Korvan::Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(scene.bender->Result().vertices.size());
}
BENCHMARK(BendRebuild)->Unit(benchmark::kMicrosecond);

void UnchangedFrame(benchmark::State& state) {
    Scene scene;
    // Lets start-up work finish before the two counts below are read.
    scene.world.StepFrames(3, 1.0f / 60.0f);
    const uint64_t computes = scene.bender->ComputeCount();
    const long long before = Korvan::Bench::AllocationCount();
    for (auto _ : state) scene.bender->LateUpdate();  // what the frame loop calls
    state.counters["allocs/frame"] =
        static_cast<double>(Korvan::Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // A total, not an average, so a single rebuild among millions of frames still shows as 1.
    state.counters["rebuilds"] = static_cast<double>(scene.bender->ComputeCount() - computes);
}
BENCHMARK(UnchangedFrame)->Unit(benchmark::kNanosecond);
}  // namespace

BENCHMARK_MAIN();
