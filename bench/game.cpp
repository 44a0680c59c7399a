// A headless run of level 20 at a fixed 1/60 s step, from the scene load to the end of the
// descent: frames per second of CPU time and the p50 / p99 time of one frame.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Bot.h"
#include "app/BotPlay.h"
#include "essential/GameStateInfo.h"
#include "essential/LevelManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"
#include "platform/input/InputSystem.h"

namespace {
using namespace Korvan;
using Essential::GameState;

// Level 20 from its scene load to the end of the descent, the pin held down from the Ready
// state, every generator seeded: the same run each time. `frame` hears each frame after its Step
// with the Step's time in µs.
template <class OnFrame>
bool PlayLevel20(OnFrame&& frame) {
    Engine::World world;  // prefs, analytics and generators live in the world
    App::HeadlessGame game;
    game.seed = 20;
    game.contentDir = KORVAN_BENCH_CONTENT_DIR;
    game.succeededLevels = 19;
    App::BootHeadlessGame(world, game);
    auto& info = Essential::GameStateInfo::Singleton();
    bool pressed = false;
    for (int i = 0; i < 60 * 120; ++i) {
        if (info.State == GameState::Ready && !pressed) {
            Input::PointerDown({540, 900});
            pressed = true;
        }
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(1.0f / 60.0f);
        const auto t1 = std::chrono::steady_clock::now();
        frame(world, std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (info.State == GameState::Accomplished || info.State == GameState::Over) break;
    }
    return Essential::LevelManager::Singleton()->LevelIndex() == 20;
}

double Percentile(std::vector<double> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<size_t>(percent) / 100)];
}

void BM_Level20Descent(benchmark::State& state) {
    Engine::Debug::SetEchoToStderr(false);
    std::vector<double> frames;
    for (auto _ : state)
        if (!PlayLevel20([&](Engine::World&, double us) { frames.push_back(us); })) state.SkipWithError("did not play level 20");
    if (frames.empty()) return;
    double total = 0;
    for (double f : frames) total += f;
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    state.counters["fps_cpu"] = static_cast<double>(frames.size()) / (total / 1e6);
    state.counters["p50_us"] = Percentile(frames, 50);
    state.counters["p99_us"] = Percentile(frames, 99);
    state.counters["max_us"] = *std::max_element(frames.begin(), frames.end());
}
// Five runs of the same frames: the percentiles are taken over all of them.
BENCHMARK(BM_Level20Descent)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor of a level-20 frame: a plain loop doing what the frame did, counted after each of
// its Steps: a virtual call for each Update, LateUpdate and FixedUpdate; each running tween's
// step (time, ease, a rotation written); and at each fixed step every collider in Bullet given
// its pose and bounds, then Bullet's collision detection. The Bullet world is set up as the
// game's is: the balloons are fixed triggers that Bullet's own step leaves alone (their bounds
// are updated once, when they are moved), the pin a kinematic object. With nothing dynamic in
// the world, the game's step is Bullet's collision detection alone, and so is the floor's.
// The game's frame also does what no loop this plain does (input, routines, timers, the UI,
// game rules), so the ratio says how much the framework costs on top of the work itself.
struct FrameWork {
    int updaters = 0;
    int tweens = 0;
    int fixedSteps = 0;
    int colliders = 0;
};

struct FloorUpdater {
    virtual ~FloorUpdater() = default;
    virtual void Update() = 0;
};
struct FloorBehaviour final : FloorUpdater {
    int calls = 0;
    void Update() override { ++calls; }
};
struct FloorTween {
    float position = 0, duration = 4;
    float from = 0, to = 360;
    Engine::Quaternion* target = nullptr;
};

struct FloorPhysics {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btSphereShape balloon{0.35f};
    btSphereShape pinShape{0.1f};
    std::vector<std::unique_ptr<btCollisionObject>> balloons;
    btCollisionObject pin;
    float spin = 0, pinY = 0;
    float span;  // the column's length

    // Six balloons a cluster around the column, a cluster every 3 units down. The column wraps
    // around the descending pin (a cluster 2 units above it goes to the bottom), so the pin keeps
    // meeting balloons as the game's does, instead of leaving them behind in the first second.
    // They turn as fast as the game's balloons in the broad phase move: 7.3 mm a step on average
    // (a 30-90 degree/s spin at their distances from the cluster's centre). Bullet's cost follows
    // that speed, as a moved object leaves its padded bounds sooner: at 1 radian/s (24 mm a
    // step) its step takes about 1.5 times as long.
    static constexpr float c_Spin = 0.0073f / 0.02f / 1.2f;  // radians per second
    explicit FloorPhysics(int count) : span(3.0f * static_cast<float>((count + 5) / 6)) {
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < count; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&balloon);
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setActivationState(ISLAND_SLEEPING);
            o->setWorldTransform(Pose(i));
            world.addCollisionObject(o.get());
            balloons.push_back(std::move(o));
        }
        pin.setCollisionShape(&pinShape);
        pin.setCollisionFlags(pin.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        pin.setActivationState(DISABLE_DEACTIVATION);
        // As the game's filter has it, the pin meets the fixed balloons (Bullet would keep a
        // kinematic body, like a fixed one, out of pairs with fixed objects).
        world.addCollisionObject(&pin, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    ~FloorPhysics() {
        world.removeCollisionObject(&pin);
        for (auto& o : balloons) world.removeCollisionObject(o.get());
    }
    btTransform Pose(int i) const {
        const float angle = spin + static_cast<float>(i % 6) * 1.047f;
        const float below = std::fmod(pinY + 2.0f + 3.0f * static_cast<float>(i / 6), span);
        const float centreY = pinY + 2.0f - (below < 0 ? below + span : below);
        return btTransform(btQuaternion(btVector3(0, 0, 1), angle),
                           btVector3(1.2f * std::cos(angle), centreY - 1.2f * std::sin(angle), 0));
    }
    void Step(float dt) {
        spin += c_Spin * dt;
        pinY -= 4 * dt;
        pin.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, pinY, 0)));
        for (size_t i = 0; i < balloons.size(); ++i) {
            balloons[i]->setWorldTransform(Pose(static_cast<int>(i)));
            world.updateSingleAabb(balloons[i].get());
        }
        btDispatcherInfo& info = world.getDispatchInfo();
        info.m_timeStep = dt;
        info.m_stepCount = 0;
        world.performDiscreteCollisionDetection();
    }
};

void BM_Level20Floor(benchmark::State& state) {
    Engine::Debug::SetEchoToStderr(false);
    // A first play counts what each frame did.
    std::vector<FrameWork> work;
    const bool played = PlayLevel20([&](Engine::World& world, double) {
        FrameWork w;
        w.updaters = static_cast<int>(world.RunningUpdaterCount());
        if (const auto* tweens = world.FindSystem<Tween::TweenSystem>()) w.tweens = tweens->RunningCount();
        if (const auto* physics = world.FindSystem<Engine::PhysicsWorld>()) w.colliders = physics->ColliderCount() - physics->ParkedCount();
        work.push_back(w);
    });
    if (!played) {
        state.SkipWithError("did not play level 20");
        return;
    }
    // Fixed steps at 50 Hz under 60 Hz frames, as the world takes them.
    constexpr float c_Frame = 1.0f / 60.0f, c_Fixed = 0.02f;
    float time = 0, fixedTime = 0;
    for (FrameWork& w : work) {
        time += c_Frame;
        while (fixedTime + c_Fixed <= time + 1e-6f) {
            fixedTime += c_Fixed;
            ++w.fixedSteps;
        }
    }
    int maxUpdaters = 0, maxTweens = 0;
    std::vector<int> colliders;
    for (const FrameWork& w : work) {
        maxUpdaters = std::max(maxUpdaters, w.updaters);
        maxTweens = std::max(maxTweens, w.tweens);
        colliders.push_back(w.colliders);
    }
    std::sort(colliders.begin(), colliders.end());
    const int typicalColliders = colliders[colliders.size() / 2];

    std::vector<std::unique_ptr<FloorUpdater>> owned;
    std::vector<FloorUpdater*> updaters;
    for (int i = 0; i < maxUpdaters; ++i) {
        owned.push_back(std::make_unique<FloorBehaviour>());
        updaters.push_back(owned.back().get());
    }
    std::vector<Engine::Quaternion> rotations(static_cast<size_t>(maxTweens));
    std::vector<FloorTween> tweens(static_cast<size_t>(maxTweens));
    for (size_t i = 0; i < tweens.size(); ++i) tweens[i].target = &rotations[i];
    FloorPhysics physics(typicalColliders);

    auto playFloor = [&](std::vector<double>& frames) {
        for (const FrameWork& w : work) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int f = 0; f < w.fixedSteps; ++f) physics.Step(c_Fixed);
            for (int i = 0; i < w.updaters; ++i) {
                FloorUpdater* u = updaters[static_cast<size_t>(i)];
                benchmark::DoNotOptimize(u);  // hides the dynamic type: a real virtual call
                u->Update();
            }
            for (int i = 0; i < w.tweens; ++i) {
                FloorTween& t = tweens[static_cast<size_t>(i)];
                t.position += c_Frame;
                if (t.position >= t.duration) t.position -= t.duration;
                const float s = Tween::Evaluate(Tween::Ease::InOutSine, t.position / t.duration);
                *t.target = Engine::Quaternion::AngleAxis(t.from + (t.to - t.from) * s, Engine::Vector3::Forward());
            }
            benchmark::ClobberMemory();
            const auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    };

    // Each iteration plays the level and then its floor, so the two are timed side by side; the
    // ratio is the median of the iterations' ratios, which a host's drift in speed between
    // iterations leaves alone.
    std::vector<double> ratios, allLevel, allFloor;
    for (auto _ : state) {
        std::vector<double> levelFrames, floorFrames;
        if (!PlayLevel20([&](Engine::World&, double us) { levelFrames.push_back(us); })) {
            state.SkipWithError("did not play level 20");
            return;
        }
        playFloor(floorFrames);
        ratios.push_back(Percentile(levelFrames, 50) / Percentile(floorFrames, 50));
        allLevel.insert(allLevel.end(), levelFrames.begin(), levelFrames.end());
        allFloor.insert(allFloor.end(), floorFrames.begin(), floorFrames.end());
    }
    double updates = 0, running = 0;
    for (const FrameWork& w : work) {
        updates += w.updaters;
        running += w.tweens;
    }
    state.counters["updates/frame"] = updates / static_cast<double>(work.size());
    state.counters["tweens/frame"] = running / static_cast<double>(work.size());
    state.counters["colliders"] = typicalColliders;
    state.counters["floor_p50_us"] = Percentile(allFloor, 50);
    state.counters["level_p50_us"] = Percentile(allLevel, 50);
    state.counters["level/floor"] = Percentile(ratios, 50);
}
BENCHMARK(BM_Level20Floor)->Iterations(5)->Unit(benchmark::kMillisecond);

// The bot plays levels 16 to 20 from seed 7 (every generator of the run seeded, the same run each
// time): the time of each frame's Step, p50 / p99 over all of them.
void BM_BotLevels16To20(benchmark::State& state) {
    Engine::Debug::SetEchoToStderr(false);
    std::vector<double> frames;
    int played = 0;
    for (auto _ : state) {
        Engine::World world;
        App::HeadlessGame game;
        game.contentDir = KORVAN_BENCH_CONTENT_DIR;
        game.succeededLevels = 15;  // seed 7
        App::BootHeadlessGame(world, game);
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
