// The game with ads against the threaded simulated platform, checked from the wire log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/AdSession.h"
#include "app/BotPlay.h"
#include "app/PlayerData.h"
#include "app/RunSeed.h"
#include "content/Startup.h"
#include "essential/GameStateObservable.h"
#include "essential/SystemUtility.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

using namespace Korvan;

namespace {

// Plays twenty levels with a bot while ad loads and shows fail at set rates, then judges the run
// from the log the platform wrote. The game part runs in an inner block, so the session and the
// world are gone before the log is parsed, one JSON object per line. Restart times are gathered
// during play in a vector outside that block and matched afterwards with the logged show times.
// The log checks cover sign-in order, threads, the gap between ads and the teardown order.
std::vector<nlohmann::json> ReadLog(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AdRunTest, TwentyLevelsWithHalfTheLoadsAndAFifthOfTheShowsFailing) {
    // The process id keeps test processes that run at the same time from writing to one another's
    // log in the shared temp directory.
    const auto logFile = std::filesystem::temp_directory_path() / ("korvan-adrun-" + std::to_string(::getpid()) + ".jsonl");
    std::vector<double> restarts;
    int levels = 0;
    {
        Engine::Debug::SetEchoToStderr(false);
        Engine::Debug::Clear();
        Engine::World world;
        const uint32_t seed = App::SeedRun(11);
        App::PlayerDataScope data(std::nullopt, std::cerr);
        App::AdOptions options;
        options.fill = 0.5;
        options.showFail = 0.2;
        options.logFile = logFile.string();
        // Declared after the world, so it is destroyed before it.
        App::AdSession ads(world, options, seed, true);
        ASSERT_TRUE(ads.Ok());
        Content::ConfigureWorld(world, {KORVAN_TEST_CONTENT_DIR});
        world.Boot();
        auto& states = Essential::GameStateObservable::Singleton();
        // Captures restarts by reference, which works after this block too because the vector is
        // declared outside it.
        auto record = Engine::Callback<>::FromFunction([&] { restarts.push_back(Engine::Time::timeAsDouble()); });
        Engine::Subscriptions subscriptions;
        subscriptions.Add(states.Restart, record);
        subscriptions.Add(states.Restore, record);

        App::BotPlayResult run = App::PlayWithBot(world, 20, {}, [&](const App::BotPlayResult&) { ads.View(); });
        ASSERT_FALSE(run.stalled) << run.reason;
        levels = static_cast<int>(run.levels.size());
        // Whatever ad the last restart opened runs out and closes.
        for (int i = 0; i < 60 * 8; ++i) {
            world.Step(App::c_HeadlessFrame);
            ads.View();
        }
        EXPECT_FALSE(Essential::SystemUtility::IsPaused()) << "the game was left paused after an ad";
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Exception), 0);
        EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error), 0);
        world.Quit();
    }
    EXPECT_EQ(levels, 20) << "a pause left behind would stall the bot";

    const std::vector<nlohmann::json> log = ReadLog(logFile);
    std::filesystem::remove(logFile);
    ASSERT_FALSE(log.empty());

    // Nothing of the ads crosses before consent and a successful sign-in.
    size_t signedIn = log.size();
    // log.size() stands for "not found": the loop runs only while signedIn still has that value,
    // so it stops at the first successful login.
    for (size_t i = 0; i < log.size() && signedIn == log.size(); ++i)
        if (log[i]["name"] == "FinishLoginProcess" && log[i]["args"]["code"] == 0) signedIn = i;
    ASSERT_LT(signedIn, log.size());
    for (size_t i = 0; i < signedIn; ++i) EXPECT_FALSE(log[i].contains("format")) << log[i].dump();
    EXPECT_GT(std::find_if(log.begin(), log.end(), [](auto& l) { return l["name"] == "OnUserConsent"; }) - log.begin(), 0);

    // Interstitials only at restarts, and only more than 60 s after the last full-screen ad closed.
    double lastClose = 0;
    int shows = 0, opened = 0, failed = 0, calls = 0, callbacks = 0;
    for (const auto& l : log) {
        (l["dir"] == "call" ? calls : callbacks) += 1;
        EXPECT_EQ(l["thread"], l["dir"] == "call" ? "main" : "platform") << l.dump();
        const std::string name = l["name"];
        const std::string format = l.value("format", "");
        // Banner closes do not restart the wait. lastClose begins at 0, so the first interstitial
        // must also come later than 60 on the log's clock; after a close at 100, a show at 160
        // fails and one at 160.5 passes.
        if (name == "OnAdClosed" && format != "Banner") lastClose = l["t"];
        if (format == "Interstitial" && name == "OnAdOpening") ++opened;
        if (format == "Interstitial" && name == "OnAdFailedToShow") ++failed;
        // The checks below are for show calls alone, so the counters and lastClose have to be
        // updated above this line, for every entry.
        if (name != "ShowInterstitial") continue;
        ++shows;
        const double t = l["t"];
        // The logged time has been through text and back, so it is matched within a tolerance and
        // not for equality.
        EXPECT_TRUE(std::any_of(restarts.begin(), restarts.end(), [t](double r) { return std::abs(r - t) < 1e-6; }))
            << "ShowInterstitial at " << t << " is not at a restart";
        EXPECT_GT(t - lastClose, 60.0) << "ShowInterstitial at " << t << ", last close at " << lastClose;
    }
    EXPECT_GE(shows, 2);
    EXPECT_EQ(opened + failed, shows) << "every show is answered once";
    // The quit destroys the ads (portrait: there is no app-open placement).
    ASSERT_GE(log.size(), 3u);
    // The size check above comes first because log.size() - 3 is unsigned and would wrap round on
    // a shorter log.
    EXPECT_EQ(log[log.size() - 3]["name"], "DestroyBanner");
    EXPECT_EQ(log[log.size() - 2]["name"], "DestroyInterstitial");
    EXPECT_EQ(log.back()["name"], "DestroyReward");
    EXPECT_GT(calls, 0);
    EXPECT_GT(callbacks, 0);
}

}  // namespace
