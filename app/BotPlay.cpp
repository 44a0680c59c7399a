/*
 * Prepares a headless world and runs the bot in it frame by frame until enough levels have
 * results, the bot stalls, the world quits or the frames run out. Each turn the bot acts first,
 * then the world steps, then finished results are moved from the bot into the returned result.
 */
#include "app/BotPlay.h"

#include "app/RunSeed.h"
#include "content/Startup.h"
#include "essential/LevelIndex.h"
#include "platform/engine/Prefs.h"
#include "platform/services/AnalyticsService.h"

namespace Korvan::App {

void BootHeadlessGame(Engine::World& world, const HeadlessGame& game) {
    SeedRun(game.seed);
    // The in-memory store has to be open before the level count is written, and both come before
    // the boot.
    Engine::Prefs::OpenInMemory();
    Services::AnalyticsService::OpenInMemory();
    if (game.succeededLevels > 0) Engine::Prefs::SetInt(Essential::LevelIndex::c_SucceedLevelIndexKey, game.succeededLevels);
    Content::ConfigureWorld(world, {game.contentDir});
    if (game.beforeBoot) game.beforeBoot(world);
    world.Boot();
}

BotPlayResult PlayWithBot(Engine::World& world, int levels, const std::function<void(const LevelResult&)>& onLevel,
                          const std::function<void(const BotPlayResult&)>& onFrame) {
    Bot bot;
    return PlayWithBot(world, bot, levels, onLevel, onFrame);
}

BotPlayResult PlayWithBot(Engine::World& world, Bot& bot, int levels, const std::function<void(const LevelResult&)>& onLevel,
                          const std::function<void(const BotPlayResult&)>& onFrame, BotPlayEnd end) {
    BotPlayResult result;
    auto takeResults = [&] {
        for (const LevelResult& r : bot.Consume()) {
            result.levels.push_back(r);
            if (onLevel) onLevel(r);
        }
        return static_cast<int>(result.levels.size()) >= levels;
    };
    // The budget is shared by all levels: three levels get 3 × 14400 = 43200 frames, however they
    // divide them.
    const long maxFrames = static_cast<long>(c_MaxFramesPerLevel) * levels;
    while (static_cast<int>(result.levels.size()) < levels && result.frames < maxFrames && !world.QuitRequested()) {
        bot.Tick();
        // The bot releases a level's result on its first tick after the restart, so leaving here
        // skips the step of the newly loaded level.
        if (end == BotPlayEnd::OnLastResult && takeResults()) break;
        world.Step(c_HeadlessFrame);
        ++result.frames;
        takeResults();
        if (bot.Stalled()) {
            result.stalled = true;
            result.reason = bot.StallReason();
            break;
        }
        if (onFrame) onFrame(result);
    }
    return result;
}

}  // namespace Korvan::App
