#pragma once
// What the game is made of at start-up: the build list of scenes and the start-up hooks.
#include <filesystem>

#include "platform/engine/World.h"

namespace Korvan::Content {

struct ContentOptions {
    // Where level assets and other authored files are read from.
    std::filesystem::path contentDir;
};

// Number of level scenes after "Main".
inline constexpr int c_LevelCount = 20;

// Sets the build list ("Main" at index 0, then the level scenes) and registers the start-up hooks.
void ConfigureWorld(Engine::World& world, const ContentOptions& options);

}  // namespace Korvan::Content
