#pragma once
// The bot playing levels in one world at a fixed frame time: the loop the headless runner, the
// tests and the tools share. The world must be configured and booted; it is stepped here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "platform/engine/World.h"

namespace Korvan::App {

struct BotPlayResult {
    std::vector<LevelResult> levels;
    long frames = 0;
    bool stalled = false;  // a level never became Ready (the reason says why)
    std::string reason;
};

inline constexpr float c_HeadlessFrame = 1.0f / 60.0f;
inline constexpr int c_MaxFramesPerLevel = 60 * 240;  // a level that takes four minutes has gone wrong

// A fresh headless game in `world`: every generator of the run seeded, prefs and analytics in
// memory, the content of `contentDir` configured; `beforeBoot` (may be empty) runs just before
// the world boots, `succeededLevels` are counted as won already.
struct HeadlessGame {
    uint32_t seed = 7;
    std::filesystem::path contentDir;
    int succeededLevels = 0;
    std::function<void(Engine::World&)> beforeBoot;
};
void BootHeadlessGame(Engine::World& world, const HeadlessGame& game);

// Where a play ends once the last level has its result: after the frame that follows (the first
// of the level the restart loads, which runs and replays record), or on the bot's tick that gives
// the result (for tools that only want the results).
enum class BotPlayEnd { AfterNextFrame, OnLastResult };

// Plays until `levels` are finished, the bot stalls, the world quits or the frame budget is
// spent. `onLevel` (may be empty) hears each level as it ends; `onFrame` after every frame.
BotPlayResult PlayWithBot(Engine::World& world, int levels, const std::function<void(const LevelResult&)>& onLevel = {},
                          const std::function<void(const BotPlayResult&)>& onFrame = {});
// The same with a bot of the caller's (one whose inputs are recorded, say).
BotPlayResult PlayWithBot(Engine::World& world, Bot& bot, int levels, const std::function<void(const LevelResult&)>& onLevel,
                          const std::function<void(const BotPlayResult&)>& onFrame, BotPlayEnd end = BotPlayEnd::AfterNextFrame);

}  // namespace Korvan::App
