// StringEx.LoadResourceAsync: built-in resources awaited in routines and tasks.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "kit/extensions/StringEx.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Routine.h"
#include "platform/render/Image.h"
#include "platform/render/Resources.h"
#include "platform/render/Texture2D.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Common::SDK {
namespace {
using Engine::Resources;
using Engine::Sprite;
using Engine::Texture2D;

// The routine leaves its outcome in public fields, so a test can run frames until finished is set
// and then look at the texture.
class ResourceLoader : public Engine::Behaviour {
public:
    // The path is taken by value, so it lives in the coroutine frame and survives the suspension.
    Engine::Routine Load(std::string path) {
        texture = co_await StringEx::LoadResourceAsync<Texture2D>(std::move(path));
        // Reached once the await has returned, also when the resource is null. A load that throws
        // would skip it.
        finished = true;
    }
    std::shared_ptr<Texture2D> texture;
    bool finished = false;
};

// A task that awaits the load (a free function: a lambda coroutine's captures die with the lambda).
Engine::Task<void> LoadInto(std::shared_ptr<Sprite>& out, std::string path) {
    // The result is written through a reference after the suspension, so the caller's variable
    // must stay alive until the task has completed.
    out = co_await StringEx::LoadResourceAsync<Sprite>(std::move(path));
}

class ResourceLoadTest : public Testing::TestWorld {};

TEST_F(ResourceLoadTest, ARoutineAwaitsTheResourceOfItsType) {
    auto texture = std::make_shared<Texture2D>(2, 2, "Logo");
    Resources::Get().Add("Textures/Logo", texture);
    auto* loader = World().CreateEntity("Loader")->AddComponent<ResourceLoader>();
    std::string path = "Textures/Logo";
    loader->StartRoutine(loader->Load(path));
    path = "overwritten";  // the task keeps its own copy of the path
    EXPECT_FALSE(loader->finished);  // the load did not block the routine's first run
    FramesUntil([&] { return loader->finished; });
    ASSERT_TRUE(loader->finished);
    EXPECT_EQ(loader->texture, texture);
}

TEST_F(ResourceLoadTest, NullForBlankUnknownOrOtherTypedResources) {
    Resources::Get().Add("Sprites/Dot", Sprite::Circle(4));
    struct Case {
        const char* path;
    } cases[] = {{""}, {"  "}, {"Sprites/None"}, {"Sprites/Dot"}};
    // The last case names a resource that exists but is a sprite. Asking for it as a texture
    // completes with null and does not fault the task.
    for (const Case& c : cases) {
        auto task = StringEx::LoadResourceAsync<Texture2D>(c.path);
        FramesUntil([&] { return task.IsCompleted(); });
        ASSERT_TRUE(task.IsCompleted()) << c.path;
        EXPECT_EQ(task.Result(), nullptr) << c.path;
    }
    // The same resource as its own type, from a task awaiting the task.
    std::shared_ptr<Sprite> dot;
    auto outer = LoadInto(dot, "Sprites/Dot");
    FramesUntil([&] { return outer.IsCompleted(); });
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->name(), "Circle");
}

TEST_F(ResourceLoadTest, AFailingLoadFaultsTheTaskAndLoadersRunOffTheFrameLoop) {
    // Written by the loader on its own thread and read only after the task has completed. The
    // loader captures it by reference, so it must outlive the load.
    std::thread::id loadedOn;
    Resources::Get().AddLoader<Texture2D>("Textures/Broken", [] () -> std::shared_ptr<Texture2D> {
        throw std::runtime_error("Textures/Broken: file damaged");
    });
    Resources::Get().AddLoader<Texture2D>("Textures/Made", [&loadedOn] {
        loadedOn = std::this_thread::get_id();
        return std::make_shared<Texture2D>(1, 1);
    });
    auto broken = StringEx::LoadResourceAsync<Texture2D>("Textures/Broken");
    auto made = StringEx::LoadResourceAsync<Texture2D>("Textures/Made");
    FramesUntil([&] { return broken.IsCompleted() && made.IsCompleted(); });
    // A faulted task also counts as completed: the wait above ends for both tasks, so completion
    // alone does not mean success. Result then rethrows the exception of the loader with its type
    // kept.
    ASSERT_TRUE(broken.IsFaulted());
    EXPECT_THROW(broken.Result(), std::runtime_error);
    ASSERT_TRUE(made.IsCompleted());
    ASSERT_NE(made.Result(), nullptr);
    EXPECT_NE(loadedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace Korvan::Common::SDK
