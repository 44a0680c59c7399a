#include "app/HeadlessRunner.h"

#include <chrono>
#include <ostream>

#include "app/StateEcho.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace Korvan::App {

int RunHeadless(const HeadlessOptions& options, std::ostream& out) {
    uint32_t seed = options.seed.value_or(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine::Random::InitState(seed);
    Engine::World world;
    Content::ConfigureWorld(world, options.content);
    StateEcho echo(out);
    world.Boot();
    constexpr float c_Frame = 1.0f / 60.0f;
    for (int i = 0; i < options.frames && !world.QuitRequested(); ++i) world.Step(c_Frame);
    return 0;
}

}  // namespace Korvan::App
