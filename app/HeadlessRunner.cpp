/*
 * Runs the game at a fixed frame time, in one of two loops that share the same setup, recording
 * and shutdown. Without the bot, the world is stepped directly until the frame count is reached or
 * the game asks to quit. With it, PlayWithBot drives the world and calls back after each level and
 * each frame. Setup order matters: the stores, ads, content and recorder are in place before Boot.
 */
#include "app/HeadlessRunner.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <ostream>

#include "app/BotPlay.h"
#include "app/LevelReport.h"
#include "app/PlayerData.h"
#include "app/ReplayRun.h"
#include "app/StateEcho.h"
#include "app/RunSeed.h"
#include "platform/engine/World.h"

namespace Korvan::App {

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    // Declared first and so destroyed last, because the stores opened below belong to this world.
    Engine::World world;
    const uint32_t seed = SeedRun(options.seed);
    PlayerDataScope playerData(options.data, err);
    AdSession ads(world, options.ads, seed, true);
    if (std::string reason; !ads.Ok(&reason)) {
        err << "korvan: --ads-log: " << reason << '\n';
        return 2;
    }
    Content::ConfigureWorld(world, options.content);
    std::unique_ptr<StateEcho> echo;
    if (!options.bot) echo = std::make_unique<StateEcho>(out);
    std::optional<ReplayRecorder> recorder;
    if (options.record) {
        // Opening the stream creates the file, or empties one already there, so a run that fails
        // later leaves no earlier recording behind.
        if (!std::ofstream(*options.record)) {  // said before the run, not after it
            err << "korvan: cannot write the replay to " << options.record->string() << '\n';
            return 1;
        }
        // The recorder reads the start level and the screen size here, so it comes after the
        // stores open and before Boot can change either.
        recorder.emplace(seed, options.content);
    }
    auto saveRecording = [&] {
        std::string error;
        if (!recorder || SaveReplay(*options.record, recorder->Recording(), error)) return true;
        err << "korvan: " << error << '\n';
        return false;
    };
    world.Boot();
    // A run ends through the application's quit, as a closed window does (the ads are destroyed).
    struct QuitAtEnd {
        // Declared after the stores and the ads, so its destructor runs before theirs on each
        // return below.
        Engine::World& world;
        ~QuitAtEnd() { world.Quit(); }
    } quitAtEnd{world};

    if (!options.bot) {
        for (int i = 0; i < options.frames && !world.QuitRequested(); ++i) {
            world.Step(c_HeadlessFrame);
            ads.View();
            if (recorder) recorder->AfterStep(world, c_HeadlessFrame);
        }
        return saveRecording() ? 0 : 1;
    }

    const bool progress = !options.json && isatty(STDERR_FILENO);
    Bot bot(seed);
    // Bot inputs go through the recorder, which both notes and applies them.
    if (recorder) bot.Feed = [&](const TapeEvent& e) { recorder->Feed(e); };
    BotPlayResult run = PlayWithBot(
        world, bot, options.levels,
        [&](LevelResult r) {
            if (progress) err << "\r\033[K";
            if (ads.Platform()) r.interstitial = ads.TakeInterstitialsOpened() > 0;
            out << (options.json ? FormatLevelJson(r) : FormatLevelLine(r)) << '\n' << std::flush;
        },
        [&](const BotPlayResult& sofar) {
            ads.View();
            if (recorder) recorder->AfterStep(world, c_HeadlessFrame);
            if (progress && sofar.frames % 30 == 0)
                err << "\rplaying level " << sofar.levels.size() + 1 << " of " << options.levels << " ..." << std::flush;
        });
    if (progress) err << "\r\033[K";
    // Saved before the stall check, so a run in which the bot got stuck still leaves its replay.
    if (!saveRecording()) return 1;
    if (run.stalled) {
        err << "korvan: " << run.reason << '\n';
        return 1;
    }
    const std::vector<LevelResult>& all = run.levels;
    if (static_cast<int>(all.size()) < options.levels) {
        err << "korvan: the bot finished " << all.size() << " of " << options.levels << " levels\n";
        return 1;
    }
    if (!options.json) out << FormatSummary(all) << '\n';
    return 0;
}

}  // namespace Korvan::App
