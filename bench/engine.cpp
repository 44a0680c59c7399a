// Engine hot paths: event dispatch, the per-frame update loop, and frames with many waiting timers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <boost/signals2.hpp>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "bench/AllocationCounter.h"
#include "essential/DelayTimer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace {
using namespace Korvan::Engine;

struct Sink {
    int64_t sum = 0;
    void On(int v) { sum += v; }
};

void BM_Event_Korvan(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    Event<int> e;
    for (auto& s : sinks) e.Add(&s, &Sink::On);
    for (auto _ : state) e.Invoke(1);
    benchmark::DoNotOptimize(sinks[0].sum);
}
void BM_Event_VectorOfFunction(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(int)>> handlers;
    for (auto& s : sinks) handlers.emplace_back([&s](int v) { s.On(v); });
    for (auto _ : state)
        for (auto& h : handlers) h(1);
    benchmark::DoNotOptimize(sinks[0].sum);
}
void BM_Event_Signals2(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    boost::signals2::signal<void(int)> sig;
    for (auto& s : sinks) sig.connect([&s](int v) { s.On(v); });
    for (auto _ : state) sig(1);
    benchmark::DoNotOptimize(sinks[0].sum);
}
// The fairest peer: signals2 with its single-threaded mutex.
void BM_Event_Signals2DummyMutex(benchmark::State& state) {
    using Signal = boost::signals2::signal_type<void(int), boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    Signal sig;
    for (auto& s : sinks) sig.connect([&s](int v) { s.On(v); });
    for (auto _ : state) sig(1);
    benchmark::DoNotOptimize(sinks[0].sum);
}
BENCHMARK(BM_Event_Korvan)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Event_Signals2DummyMutex)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Event_VectorOfFunction)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Event_Signals2)->Arg(1)->Arg(8)->Arg(64);

class Empty : public Behaviour {
public:
    [[gnu::noinline]] void Update() override { asm volatile(""); }
};

struct VirtualBase {
    virtual ~VirtualBase() = default;
    virtual void Update() = 0;
};
struct VirtualEmpty : VirtualBase {
    int64_t pad[9] = {};  // the size of a behaviour
    [[gnu::noinline]] void Update() override { asm volatile(""); }
};

// One whole frame of a world holding 10,000 enabled behaviours with an empty Update.
void BM_Frame_10kBehaviours(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    World world;  // prefs live in the world
    Prefs::OpenInMemory();
    for (int i = 0; i < 10000; ++i) Entity::Create("e")->AddComponent<Empty>();
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);  // warm up: Start, list merges
    const long long before = Korvan::Bench::AllocationCount();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Korvan::Bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
// The floor: 10,000 virtual calls through a vector of pointers.
void BM_Frame_10kVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<VirtualBase>> objects;
    for (int i = 0; i < 10000; ++i) objects.push_back(std::make_unique<VirtualEmpty>());
    std::vector<VirtualBase*> raw;
    for (auto& o : objects) raw.push_back(o.get());
    for (auto _ : state) {
        for (VirtualBase* o : raw) {
            benchmark::DoNotOptimize(o);  // hides the dynamic type: a real virtual call
            o->Update();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame_10kBehaviours);
BENCHMARK(BM_Frame_10kVirtualCalls);

// Component look-ups on an entity with a transform and three other components, asking for the
// last one; the floor is loading a pointer kept beside the entity.
struct Body : Behaviour {};
struct Shape : Behaviour {};
struct Ball final : Shape {};
struct Label final : Behaviour {};

struct LookupEntity {
    World world;
    Entity* entity;
    Ball* ball;
    LookupEntity() {
        Debug::SetEchoToStderr(false);
        entity = world.CreateEntity("e");
        entity->AddComponent<Body>();
        entity->AddComponent<Label>();
        ball = entity->AddComponent<Ball>();
    }
};
void BM_GetComponent_ExactType(benchmark::State& state) {
    LookupEntity s;
    Entity* e = s.entity;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(e->GetComponent<Ball>());
    }
}
void BM_GetComponent_BaseType(benchmark::State& state) {
    LookupEntity s;
    Entity* e = s.entity;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(e->GetComponent<Shape>());
    }
}
void BM_GetComponent_DirectPointerLoad(benchmark::State& state) {
    LookupEntity s;
    LookupEntity* held = &s;
    for (auto _ : state) {
        // Register operands on purpose: with DoNotOptimize's "+m,r" GCC 12 lets the loop load
        // nothing at all (an empty loop measured as the floor). Here the holder is unknown each
        // time round and the member is loaded, as GetComponent gets its entity and returns.
        asm volatile("" : "+r"(held));
        Ball* ball = held->ball;
        asm volatile("" : : "r"(ball) : "memory");
    }
}
BENCHMARK(BM_GetComponent_ExactType);
BENCHMARK(BM_GetComponent_BaseType);
BENCHMARK(BM_GetComponent_DirectPointerLoad);

struct Ticker {
    int64_t calls = 0;
    void Tick() { ++calls; }
};

// A frame while `waiting` timers are pending far in the future and `firing` fire in it.
void BM_Frame_PendingTimers(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    World world;  // its timer host is made with the first timer
    Prefs::OpenInMemory();
    Ticker ticker;
    const int waiting = static_cast<int>(state.range(0));
    const int firing = static_cast<int>(state.range(1));
    for (int i = 0; i < waiting; ++i)
        Korvan::Essential::DelayTimer::Create(1e6f + static_cast<float>(i), Callback<>(&ticker, &Ticker::Tick));
    world.Step(1.0f / 60.0f);
    // Timed in batches with manual timing: pausing the clock every frame costs more than a frame.
    // An iteration is a batch (so the library's run length counts the timers' creation too);
    // frame_time is per frame.
    constexpr int c_Batch = 64;
    for (auto _ : state) {
        double seconds = 0;
        for (int b = 0; b < c_Batch; ++b) {
            for (int i = 0; i < firing; ++i) Korvan::Essential::DelayTimer::Create(0.001f, Callback<>(&ticker, &Ticker::Tick));
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(1.0f / 60.0f);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.SetIterationTime(seconds);
    }
    state.counters["frame_time"] = benchmark::Counter(c_Batch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(ticker.calls);
}
BENCHMARK(BM_Frame_PendingTimers)->UseManualTime()->Args({0, 0})->Args({10000, 0})->Args({10000, 10})->Args({10000, 100})->Args({0, 100});
}  // namespace

BENCHMARK_MAIN();
