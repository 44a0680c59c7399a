// The korvan executable: play the game (window or headless) and inspect the player's data.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/AdSession.h"
#include "app/AnalyticsCommand.h"
#include "app/BalanceCommand.h"
#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/HeadlessRunner.h"
#include "app/PlayerData.h"
#include "app/ReplayCommand.h"
#include "app/SamplesCommand.h"
#include "app/WindowRunner.h"
#include "platform/engine/Debug.h"

#ifndef KORVAN_VERSION
// Fallback for a build that defines no version, so --version still has text to print: "korvan
// 0.0.0".
#define KORVAN_VERSION "0.0.0"
#endif
#ifndef KORVAN_CONTENT_DIR
#define KORVAN_CONTENT_DIR "content"
#endif

// Binds each option to a local, parses, then runs the one chosen subcommand. CLI11 writes through
// references to these locals, so they must stay in scope until the parse is done. Arguments
// refused by the checks written here return 2; otherwise the exit code is the one the chosen
// command returns.
int main(int argc, char** argv) {
    using namespace Korvan;
    CLI::App cli{"Korvan: carry the pin down through the balloons.", "korvan"};
    cli.set_version_flag("--version", std::string("korvan ") + KORVAN_VERSION);
    // Exactly one subcommand: a bare "korvan" is a parse error, and two in one call are refused.
    // The branches after the parse rely on this.
    cli.require_subcommand(1);

    // Shared by several subcommands, which is harmless as only one of them is parsed. The defaults
    // must be set before the options are added, because capture_default_str copies the current
    // value into the help text.
    std::string dataDir = App::DefaultDataDirectory().string();
    std::string contentDir = App::DefaultContentDirectory(KORVAN_CONTENT_DIR).string();

    auto* play = cli.add_subcommand("play", "Play the game");
    bool headless = false;
    // Stays empty when --seed is not given, so 0 remains a usable seed.
    std::optional<uint32_t> seed;
    bool bot = false, json = false;
    int levels = 1;
    auto* headlessFlag = play->add_flag("--headless", headless, "Run without a window");
    auto* botFlag = play->add_flag("--bot", bot, "Let the bot play");
    // The two needs() calls make the parser refuse --levels unless both --headless and --bot are
    // present, so no later code has to check the combination.
    play->add_option("--levels", levels, "With --headless --bot: levels the bot plays (default 1)")->check(App::WholeNumber(1))->needs(headlessFlag)->needs(botFlag);
    play->add_flag("--json", json, "With --headless --bot: one JSON object per level")->needs(headlessFlag)->needs(botFlag);
    // Optional because the default depends on the mode: 600 headless, 0 in a window.
    std::optional<int> framesOption;
    play->add_option("--frames", framesOption, "Frames to run: headless 1/60 s each (default 600); in a window, then print the frame rate")
        ->check(App::WholeNumber(1));
    // -1 means "not given". The check admits 0 to 1000, so a typed value can't collide with it,
    // and 0 keeps its own meaning of no cap.
    int fps = -1;
    play->add_option("--fps", fps, "In a window: frames per second at most (default: the display's refresh rate, else 60; 0: no cap)")
        ->check(App::WholeNumber(0, 1000));
    int msaa = -1;
    play->add_option("--msaa", msaa, "In a window: samples per pixel for smooth edges (default 4, none on a software renderer such as llvmpipe; 0: none)")
        ->check(App::WholeNumber(0, 16));
    play->add_option("--seed", seed, "Seed of the random generator (same seed, same run)");
    std::string size = "540x960";
    play->add_option("--size", size, "Window size WIDTHxHEIGHT")->capture_default_str();
    play->add_option("--data-dir", dataDir, "Directory of the player's files")->capture_default_str();
    play->add_option("--content-dir", contentDir, "Directory of the level files")->capture_default_str();
    std::optional<std::string> record;
    play->add_option("--record", record, "Write a replay of the run to this file (see `korvan replay`); a recorded run plays without ads");
    App::AdOptions adOptions;
    App::AddAdOptions(*play, adOptions);

    auto* shot = cli.add_subcommand("screenshot", "Render a moment of a level (or a sample) offscreen to a PNG file");
    int shotLevel = 1;
    float shotAt = 2.0f;
    bool shotBot = false;
    std::string shotOut;
    std::optional<uint32_t> shotSeed;
    auto* shotLevelOption = shot->add_option("--level", shotLevel, "Level to play")->check(CLI::Range(1, 20));
    shot->add_option("--at", shotAt, "Seconds of game time after start-up, up to 3600")->check(App::GameSeconds(App::c_MaxScreenshotAt));
    auto* shotBotOption = shot->add_flag("--bot", shotBot, "Let the bot play until then");
    std::string shotSample;
    // A sample takes the place of a level, so the parser refuses --sample together with --level or
    // --bot.
    shot->add_option("--sample", shotSample, "Render this sample of `korvan samples` instead of a level (default size " +
                                                 std::string(App::c_SampleSize) + ")")
        ->excludes(shotLevelOption)
        ->excludes(shotBotOption);
    shot->add_option("--out", shotOut, "PNG file to write")->required();
    shot->add_option("--size", size, "Image size WIDTHxHEIGHT")->capture_default_str();
    shot->add_option("--seed", shotSeed, "Seed of the random generator");
    shot->add_option("--content-dir", contentDir, "Directory of the level files")->capture_default_str();
    App::AdOptions shotAds;
    App::AddAdOptions(*shot, shotAds);
    bool shotInspector = false;
    shot->add_flag("--inspector", shotInspector, "Draw the ad inspector over the picture");
    bool shotSceneInspector = false;
    shot->add_flag("--scene-inspector", shotSceneInspector, "Draw the scene inspector (and the colliders) over the picture");
    bool shotExitDialog = false;
    shot->add_flag("--exit-dialog", shotExitDialog, "Press the back key twice before the picture (the exit dialog; add --consent accept)");

    auto* analytics = cli.add_subcommand("analytics", "Print the analytics events of the data directory");
    bool analyticsJson = false;
    std::optional<size_t> tail;
    analytics->add_flag("--json", analyticsJson, "One JSON object per line");
    analytics->add_option("--tail", tail, "Only the last N events")->check(App::WholeNumber(1));
    analytics->add_option("--data-dir", dataDir, "Directory of the player's files")->capture_default_str();

    App::BalanceCommand balance(cli, contentDir);
    App::ReplayCommand replay(cli, contentDir);
    App::SamplesCommand samples(cli);

    // Looks at the raw arguments ahead of CLI11, so its message is printed instead of the
    // parser's. An empty string means nothing was found.
    if (const std::string problem = App::SubcommandProblem(cli, argc, argv); !problem.empty()) {
        std::cerr << problem << '\n';
        return 2;
    }
    // The macro returns from main on a parse error, and also after --help or --version, which
    // CLI11 raises the same way. Code below it sees only values that passed their checks.
    CLI11_PARSE(cli, argc, argv);
    if (balance.Chosen()) return balance.Run(std::cout, std::cerr);
    if (replay.Chosen()) return replay.Run(std::cout, std::cerr);
    if (samples.Chosen()) return samples.Run(std::cout, std::cerr);
    // Samples have their own default size. Counting the option, not comparing the text, keeps a
    // typed "--size 540x960" even though it equals the general default. This has to happen before
    // the size is parsed.
    if (*shot && !shotSample.empty() && shot->count("--size") == 0) size = App::c_SampleSize;

    if (*analytics) return App::PrintAnalytics(dataDir, analyticsJson, tail, std::cout, std::cerr);

    int width = 0, height = 0;
    // Headless play passes through here too, so a malformed --size is refused even when no window
    // will open.
    if (!App::ParseSize(size, width, height)) {
        std::cerr << "korvan: --size must be WIDTHxHEIGHT in pixels (64 to 8192), not \"" << size << "\"\n";
        return 2;
    }

    // Must be tested before the plain screenshot branch, since *shot is true for both.
    if (*shot && !shotSample.empty()) {
        Engine::Debug::SetEchoMinimum(Engine::LogType::Warning);
        return App::RunSampleScreenshot({shotSample, shotAt, shotOut, width, height}, std::cout, std::cerr);
    }
    if (*shot) {
        Engine::Debug::SetEchoMinimum(Engine::LogType::Warning);
        App::ScreenshotOptions options;
        options.level = shotLevel;
        options.at = shotAt;
        options.bot = shotBot;
        options.out = shotOut;
        options.width = width;
        options.height = height;
        options.seed = shotSeed;
        options.content.contentDir = contentDir;
        options.ads = shotAds;
        options.inspector = shotInspector;
        options.sceneInspector = shotSceneInspector;
        options.exitDialog = shotExitDialog;
        return App::RunScreenshot(options, std::cout, std::cerr);
    }

    Engine::Debug::SetEchoToStderr(true);
    Engine::Debug::SetEchoMinimum(Engine::LogType::Warning);
    // Only play gets this far. The other subcommands have returned, so taking a screenshot doesn't
    // prepare the player's data directory.
    const App::DataDirectory data = App::PrepareDataDirectory(dataDir);
    int rc = 0;
    if (headless) {
        App::HeadlessOptions options;
        // Without --frames, 600 frames of 1/60 s make 10 seconds of game time.
        options.frames = framesOption.value_or(600);
        options.bot = bot;
        options.levels = levels;
        options.json = json;
        options.seed = seed;
        options.content.contentDir = contentDir;
        options.data = data;
        options.ads = adOptions;
        // Has to follow the copy of adOptions, which would otherwise overwrite the switch;
        // recording wins over whatever ad options were typed.
        if (record) {
            options.record = *record;
            options.ads.enabled = false;  // a replay has no ad platform to answer it the same way
        }
        rc = App::RunHeadless(options, std::cout, std::cerr);
    } else {
        App::WindowRunOptions options;
        options.width = width;
        options.height = height;
        options.bot = bot;
        // 0 stands for no --frames; the option's check starts at 1, so a typed count is never 0.
        options.frames = framesOption.value_or(0);
        // The test is >= 0 so that "--fps 0" is passed on. Only the -1 marker leaves the default
        // in WindowRunOptions alone, and msaa works the same way.
        if (fps >= 0) options.fps = fps;
        if (msaa >= 0) options.samples = msaa;
        options.seed = seed;
        options.content.contentDir = contentDir;
        options.data = data;
        options.ads = adOptions;
        if (record) {
            options.record = *record;
            // Ads are off for the same reason as in the headless branch, and again after the copy
            // of adOptions.
            options.ads.enabled = false;
        }
        rc = App::RunWindow(options, std::cout, std::cerr);
    }
    return rc;
}
