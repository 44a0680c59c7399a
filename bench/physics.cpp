// One physics step of a level column: a kinematic pin sweeping down and sideways through N static
// balloon triggers laid out in clusters of ten (a level-20 column has about 200).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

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
    auto world = std::make_unique<World>();
    const int clusters = balloons / 10;
    for (int c = 0; c < clusters; ++c) {
        Entity* cluster = world->CreateEntity("Cluster");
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
    physics.FixedStep(0.02f);

    const float depth = 1.6f * static_cast<float>(clusters) + 2.2f;
    int step = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(step++ % 5000) / 5000.0f;
        pin->GetTransform().SetPosition({1.5f * std::sin(40 * t), -depth * t, 0});
        physics.FixedStep(0.02f);
    }
    int entered = 0;
    for (Counter* c : world->FindObjectsOfType<Counter>()) entered += c->entered;
    state.SetItemsProcessed(state.iterations());
    state.counters["colliders"] = physics.ColliderCount();
    state.counters["enters"] = entered;  // the pin really meets the balloons
}
BENCHMARK(StepWithColumn)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
