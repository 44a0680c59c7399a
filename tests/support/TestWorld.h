#pragma once
// A headless engine for tests: fixed frame time, seeded random, in-memory prefs, quiet log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/engine/Time.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"

namespace Korvan::Testing {

class TestWorld : public ::testing::Test {
protected:
    static constexpr float c_Frame = 1.0f / 60.0f;

    // The world exists from construction on, so fixture members may read its singletons.
    TestWorld() {
        Engine::Debug::SetEchoToStderr(false);
        Engine::Debug::Clear();
        world = std::make_unique<Engine::World>();
        Engine::Random::InitState(12345);
        Engine::Prefs::OpenInMemory();
        Engine::Screen::SetSize(1080, 1920);
    }
    void SetUp() override {}
    // The world goes with the fixture, after the members of derived fixtures that may still
    // hold engine objects.

    void Frames(int n = 1) { world->StepFrames(n, c_Frame); }
    void Seconds(float s) { world->StepSeconds(s, c_Frame); }
    // Steps frames until `done`, for up to 10 s of real time: work on another thread may be slow
    // to start on a loaded machine while empty frames take microseconds.
    template <class Done>
    void FramesUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Engine::World& World() { return *world; }

    std::unique_ptr<Engine::World> world;
};

}  // namespace Korvan::Testing
