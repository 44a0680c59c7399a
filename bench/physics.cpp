// One physics step of a level column: a kinematic pin sweeping down and sideways through N
// balloon triggers laid out in clusters of ten (a level-20 column has about 200), the clusters
// fixed or, as the game's are from level 5, each turning about the column every step; with
// every collider in the broad phase, or with far ones parked as a level has them (margin 4).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
using namespace Korvan::Engine;

struct Counter : Component {
    int entered = 0;
    void OnTriggerEnter(Collider*) override { ++entered; }
};

void StepWithColumn(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    const int balloons = static_cast<int>(state.range(0));
    const bool spinning = state.range(1) != 0;
    const float farMargin = static_cast<float>(state.range(2));
    auto world = std::make_unique<World>();
    const int clusters = balloons / 10;
    std::vector<Transform*> clusterTransforms;
    for (int c = 0; c < clusters; ++c) {
        Entity* cluster = world->CreateEntity("Cluster");
        clusterTransforms.push_back(&cluster->GetTransform());
        cluster->GetTransform().SetPosition({0, -2.2f - 1.6f * static_cast<float>(c), 0});
        for (int b = 0; b < 10; ++b) {
            Entity* balloon = world->CreateEntity("Balloon", &cluster->GetTransform());
            const float angle = 0.628f * static_cast<float>(b);
            balloon->GetTransform().SetLocalPosition({1.2f * std::cos(angle), 0.5f * std::sin(angle), 0});
            auto* collider = balloon->AddComponent<SphereCollider>();
            collider->SetRadius(0.25f);
            collider->SetIsTrigger(true);
            balloon->AddComponent<Counter>();
        }
    }
    Entity* pin = world->CreateEntity("Pin");
    pin->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pin->AddComponent<SphereCollider>()->SetRadius(0.1f);
    PhysicsWorld& physics = world->System<PhysicsWorld>();
    physics.SetFarMargin(farMargin);
    physics.FixedStep(0.02f);

    const float depth = 1.6f * static_cast<float>(clusters) + 2.2f;
    int step = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(step++ % 5000) / 5000.0f;
        pin->GetTransform().SetPosition({1.5f * std::sin(40 * t), -depth * t, 0});
        if (spinning)
            for (size_t c = 0; c < clusterTransforms.size(); ++c)  // a turn in 4 s, alternate ways
                clusterTransforms[c]->SetLocalRotation(Quaternion::Euler(0, 0, (c % 2 ? 1.8f : -1.8f) * static_cast<float>(step)));
        physics.FixedStep(0.02f);
    }
    int entered = 0;
    for (Counter* c : world->FindObjectsOfType<Counter>()) entered += c->entered;
    state.SetItemsProcessed(state.iterations());
    state.counters["colliders"] = physics.ColliderCount();
    state.counters["enters"] = entered;  // the pin really meets the balloons
}
BENCHMARK(StepWithColumn)->ArgNames({"balloons", "spinning", "far_margin"})->ArgsProduct({{200, 2000}, {0, 1}, {0, 4}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
