/*
 * Numbers the game states; None doubles as "nothing pending" in GameStateInfo, and the values must
 * stay contiguous because GameStateName uses them as table positions.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace Korvan::Essential {

enum class GameState : int32_t {
    None = 0,
    Startup = 1,
    Initialized = 2,
    GamePlay = 3,
    Restart = 4,
    Restore = 5,
    Ready = 6,
    Playing = 7,
    Lose = 8,
    Lost = 9,
    Over = 10,
    Pause = 11,
    Win = 12,
    Won = 13,
    Accomplished = 14,
    Upgrade = 15,
    Replay = 16,
    Purchasing = 17,
    Exit = 18,
};

std::string_view GameStateName(GameState state);

}  // namespace Korvan::Essential
