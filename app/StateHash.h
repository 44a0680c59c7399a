#pragma once
// A fingerprint of where a game stands: the game state, level and score, and the positions of
// the pin, the hero and every balloon (with whether it has burst). Two runs that agree on it
// frame by frame have played the same game.
#include <cstdint>

#include "platform/engine/World.h"

namespace Korvan::App {

uint64_t HashGameState(Engine::World& world);

}  // namespace Korvan::App
