#include "app/HeadlessRunner.h"

#include <unistd.h>

#include <memory>
#include <ostream>

#include "app/Bot.h"
#include "app/LevelReport.h"
#include "app/PlayerData.h"
#include "app/StateEcho.h"
#include "app/RunSeed.h"
#include "platform/engine/World.h"

namespace Korvan::App {

namespace {
constexpr float c_Frame = 1.0f / 60.0f;
constexpr int c_MaxFramesPerLevel = 60 * 240;  // a level that takes four minutes has gone wrong
}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    Engine::World world;
    SeedRun(options.seed);
    PlayerDataScope playerData(options.data, err);
    Content::ConfigureWorld(world, options.content);
    std::unique_ptr<StateEcho> echo;
    if (!options.bot) echo = std::make_unique<StateEcho>(out);
    world.Boot();

    if (!options.bot) {
        for (int i = 0; i < options.frames && !world.QuitRequested(); ++i) world.Step(c_Frame);
        return 0;
    }

    const bool progress = !options.json && isatty(STDERR_FILENO);
    Bot bot;
    std::vector<LevelResult> all;
    long frames = 0;
    const long maxFrames = static_cast<long>(c_MaxFramesPerLevel) * options.levels;
    while (static_cast<int>(all.size()) < options.levels && frames < maxFrames && !world.QuitRequested()) {
        bot.Tick();
        world.Step(c_Frame);
        ++frames;
        for (const LevelResult& r : bot.Consume()) {
            if (progress) err << "\r\033[K";
            out << (options.json ? FormatLevelJson(r) : FormatLevelLine(r)) << '\n' << std::flush;
            all.push_back(r);
        }
        if (bot.Stalled()) {
            if (progress) err << "\r\033[K";
            err << "korvan: " << bot.StallReason() << '\n';
            return 1;
        }
        if (progress && frames % 30 == 0)
            err << "\rplaying level " << all.size() + 1 << " of " << options.levels << " ..." << std::flush;
    }
    if (progress) err << "\r\033[K";
    if (static_cast<int>(all.size()) < options.levels) {
        err << "korvan: the bot finished " << all.size() << " of " << options.levels << " levels\n";
        return 1;
    }
    if (!options.json) out << FormatSummary(all) << '\n';
    return 0;
}

}  // namespace Korvan::App
