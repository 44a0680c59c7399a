// The hub and the network start-up: connection retry, validation, order, frames, pacing of the
// full-screen ads, banner side, pause around ads, and a start-up that fails loudly.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdHub.h"
#include "ads/AdRule.h"
#include "ads/AppOpenLoader.h"
#include "ads/Banner.h"
#include "ads/BannerLoader.h"
#include "ads/RemoteOrder.h"
#include "essential/SystemUtility.h"
#include "tests/ads/AdsWorld.h"

using namespace Korvan;
using namespace Korvan::Business::Ads;
using namespace Korvan::Business::Ads::Internal;
using Names = std::vector<std::string>;

namespace {

// Drives the ad hub frame by frame against the recording bridge and checks what is sent, when and
// in which order. A typical test scripts the bridge's answers first, starts the hub, lets game
// time pass and then compares the recorded calls with the hub's own answers. Tests of the network
// creation itself run a scheduler directly, so that they can look at the task and its result.
class HubTest : public Testing::AdsWorld {
protected:
    // Unlike StartHub this neither steps nor asserts that a loader appears, so it suits the cases
    // where the start-up has to wait or fail.
    void Load(std::vector<AdNetworkParam> networks) {
        Hub().Load(false, &AdPrivacy::Singleton(), std::move(networks));
    }
};

TEST_F(HubTest, WithoutAConnectionTheHubRetriesEveryMinuteAndCreatesTheNetworksOnce) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    Load({Network()});
    // Long enough for the tries at 60 s and 120 s to find no connection.
    GameSeconds(130);
    EXPECT_TRUE(Hub().IsWaitingForConnection());
    EXPECT_TRUE(bridge->Calls().empty());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Runs from 130 s to 190 s and so crosses the next try.
    GameSeconds(60);  // the 180 s try finds a connection
    Step(2);
    EXPECT_FALSE(Hub().IsWaitingForConnection());
    ASSERT_NE(Hub().NetworkLoader(), nullptr);
    // Three more minutes would reveal a retry that kept running after its success as a second
    // InitAdSDK.
    GameSeconds(180);
    EXPECT_EQ(bridge->Count("InitAdSDK"), 1);
}

// A refused list still completes its task, with a null result, so a caller has to check the result
// and not just the completion. None falls under the duplicate rule like any other name.
TEST_F(HubTest, InvalidListsCreateNothingAndSendNothing) {
    struct Case {
        std::string name;
        std::vector<AdNetworkParam> networks;
    } cases[] = {
        {"empty", {}},
        {"duplicate", {Network(), Network()}},
        {"duplicate None", {Network(Name::None), Network(Name::None)}},
    };
    for (Case& c : cases) {
        AdScheduler scheduler;
        auto params = std::make_shared<std::vector<AdNetworkParam>>(c.networks);
        auto task = scheduler.CreateAdNetworkLoader(params, &Hub().EventParam());
        Step(5);
        ASSERT_TRUE(task.IsCompleted()) << c.name;
        EXPECT_EQ(task.Result(), nullptr) << c.name;
    }
    AdScheduler scheduler;
    // The list itself is valid here, one network, so the null handler argument alone causes the
    // refusal.
    auto task = scheduler.CreateAdNetworkLoader(std::make_shared<std::vector<AdNetworkParam>>(1, Network()), nullptr);
    Step(5);
    EXPECT_EQ(task.Result(), nullptr) << "no handlers";
    EXPECT_TRUE(bridge->Calls().empty());
}

TEST_F(HubTest, NoneAndForeignNetworksGiveNothingToTheLoaders) {
    StartHub({Network(Name::None), Network(Name::AdMob), Network()});
    const AdNetworkLoader& loader = *Hub().NetworkLoader();
    // Entries that cannot serve ads keep their place in the list; only the loaders for each format
    // leave them out, ending up with one ad from three networks.
    ASSERT_EQ(loader.Networks().size(), 3u);
    EXPECT_EQ(loader.Networks()[0]->AdSDK, nullptr);
    EXPECT_EQ(loader.Networks()[1]->Interstitial, nullptr);
    EXPECT_EQ(loader.Interstitials().Ads().size(), 1u);
    EXPECT_EQ(loader.Rewards().Ads().size(), 1u);
    EXPECT_EQ(BannerLoader::Singleton().Ads().size(), 1u);
    EXPECT_TRUE(AppOpenLoader::Singleton().Ads().empty()) << "portrait: no app-open placement";
}

TEST_F(HubTest, RemoteOrdersSortTheNetworksStably) {
    RemoteOrder::InitRemoteSettings();
    auto* orders = RemoteOrder::RemoteAdOrders();
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(orders->size(), 9u);
    EXPECT_EQ((*orders)[4].Key(), "AdOrder_ironSouce");
    // The entries are changed in place, and before StartHub, because the networks are sorted while
    // they are created.
    for (auto& s : *orders) {
        if (s.Key() == "AdOrder_AdMob") s.SetRemote(2);
        if (s.Key() == "AdOrder_XiaoMi") s.SetRemote(1);
    }
    StartHub({Network(Name::AdMob), Network(Name::XiaoMi), Network(Name::Tapjoy)});
    const auto& networks = Hub().NetworkLoader()->Networks();
    ASSERT_EQ(networks.size(), 3u);
    // Tapjoy was given no remote value and so counts as 0. Lower numbers come first: 0, 1, 2 turns
    // the list AdMob, XiaoMi, Tapjoy around completely.
    EXPECT_EQ(networks[0]->AdNetworkName, Name::Tapjoy) << "order 0 first";
    EXPECT_EQ(networks[1]->AdNetworkName, Name::XiaoMi);
    EXPECT_EQ(networks[2]->AdNetworkName, Name::AdMob);
    EXPECT_EQ(RemoteOrder::GetOrder(static_cast<Name>(42)), 0);
}

TEST_F(HubTest, CreatingNNetworksTakesAtLeastNPlusOneFrames) {
    for (int n : {1, 3, 5}) {
        std::vector<AdNetworkParam> networks;
        // Each network gets a different name, since a repeated one would have the whole list
        // refused.
        for (int i = 0; i < n; ++i) networks.push_back(Network(static_cast<Name>(i + 1)));
        AdScheduler scheduler;
        auto task = scheduler.CreateAdNetworkLoader(std::make_shared<std::vector<AdNetworkParam>>(networks),
                                                    &Hub().EventParam());
        // The limit of 100 frames turns a task that never completes into a failed check instead of
        // an endless loop.
        int frames = 0;
        while (!task.IsCompleted() && frames < 100) Step(), ++frames;
        // Only a lower bound: five networks must be spread over six frames or more.
        EXPECT_GE(frames, n + 1) << n << " networks";
        ASSERT_NE(task.Result(), nullptr);
        EXPECT_EQ(task.Result()->Networks().size(), static_cast<size_t>(n));
    }
}

TEST_F(HubTest, AFailedStartUpIsLoggedAndReportedAndEverythingAnswersFalse) {
    AdNetworkParam broken = Network();
    broken.RewardParam = nullptr;
    // The broken network is second, which is why the message names index 1. The intact one before
    // it does not save the start-up: no loader is kept at all.
    Load({Network(Name::AdMob), broken});
    Step(10);
    EXPECT_EQ(Hub().NetworkLoader(), nullptr);
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Error, "AdNetworkParams[1] (XiaoMi) has no RewardParam"));
    const auto events = Services::AnalyticsService::Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "error");
    EXPECT_NE(events.back().message.find("has no RewardParam"), std::string::npos);
    EXPECT_FALSE(Hub().IsInterstitialReady());
    EXPECT_FALSE(Hub().ShowInterstitial(true));
    EXPECT_FALSE(Hub().ShowReward());
    EXPECT_FALSE(Hub().IsInterstitialOrRewardLoaded());
}

TEST_F(HubTest, InterstitialsWaitForMoreThanTheIntervalUnlessUnconditional) {
    EXPECT_FALSE(Hub().ShowInterstitial(true)) << "before the networks exist";
    bridge->AnswerLoads("Interstitial", true);
    StartHub();
    GameSeconds(6);
    ASSERT_TRUE(Hub().IsInterstitialReady());
    const float sinceHub = Engine::Time::time();
    // Brings the clock to 60 s whatever the start-up took. The interval must be exceeded, not just
    // reached, so 60 is refused and one more step, 60.25, is accepted.
    GameSeconds(60 - sinceHub);  // exactly 60 s after the hub was made
    EXPECT_FALSE(Hub().CanInterstitialShow(false));
    EXPECT_TRUE(Hub().CanInterstitialShow(true));
    Step();
    EXPECT_TRUE(Hub().ShowInterstitial(false));
    EXPECT_EQ(bridge->Names().back(), "ShowInterstitial");
}

TEST_F(HubTest, FullScreenAdsPauseTheGameAndClosesRestartTheIntervals) {
    Engine::Screen::SetSize(1920, 1080);
    bridge->AnswerLoads("AppOpen", true);
    bridge->AnswerLoads("Interstitial", true);
    bridge->AnswerShows("AppOpen", true);
    StartHub();
    // Gets past the 60 s interval, so that the refusal after the close can only come from the
    // interval starting anew.
    GameSeconds(70);
    ASSERT_TRUE(Hub().IsAppOpenReady());
    ASSERT_TRUE(Hub().ShowAppOpen()) << "the first app-open question passes";
    Step();
    EXPECT_TRUE(Essential::SystemUtility::IsPaused());
    const float pausedAt = Engine::Time::time();
    // These frames would add 10 s if the clock were running.
    Step(40);
    EXPECT_EQ(Engine::Time::time(), pausedAt) << "game time stands still";
    // The close is fired by hand, and the step after it lets the hub handle it on the main thread.
    bridge->UnitCallback("AppOpen")->OnAdClosed();
    Step();
    EXPECT_FALSE(Essential::SystemUtility::IsPaused());
    EXPECT_FALSE(Hub().CanInterstitialShow(false)) << "the app-open close restarts the interstitial interval";
    EXPECT_FALSE(AdRule::AppOpenRule().CanShow());
}

TEST_F(HubTest, AppOpenWithoutAWorkingAdShowsTheFirstOneUnlessCancelled) {
    for (bool cancel : {false, true}) {
        world = std::make_unique<Engine::World>();
        World().SetBuildList({{"Main", nullptr}});
        World().Boot();
        Vendor::MiMoClass::Install(bridge);
        // The bridge belongs to the fixture and outlives the first round's world, so its old calls
        // would otherwise be counted in the second round.
        bridge->ClearCalls();
        Engine::Screen::SetSize(1920, 1080);
        bridge->AnswerLoads("AppOpen", true);
        // True here means the request was accepted, not that an ad is on screen.
        EXPECT_TRUE(Hub().ShowAppOpen()) << "no network yet: the wish waits";
        if (cancel) Hub().CancelAppOpenShow();
        StartHub();
        GameSeconds(6);
        EXPECT_EQ(bridge->Count("ShowAppOpen"), cancel ? 0 : 1) << "cancelled: " << cancel;
    }
}

TEST_F(HubTest, TheBannerSideComesFromTheStopsHeight) {
    struct Case {
        int height;
        float y;
        BannerPosition side;
    } cases[] = {
        {1920, 959.0f, BannerPosition::Bottom},
        {1920, 960.0f, BannerPosition::Top},
        {1921, 959.5f, BannerPosition::Bottom},
        {1921, 960.0f, BannerPosition::Top},  // integer half of 1921 is 960
        {1920, std::numeric_limits<float>::lowest(), BannerPosition::Bottom},
    };
    // A stop at or above the integer half of the height puts the banner on top: 959.5 of 1921 is
    // below 960 and gives the bottom. The lowest float, which a stop reports for a misconfigured
    // canvas, also ends at the bottom.
    for (const Case& c : cases) {
        Engine::Screen::SetSize(1080, c.height);
        AdHub::ImproveBannerParams(c.y);
        EXPECT_EQ(Banner::BannerPosition(), c.side) << c.y << " of " << c.height;
        EXPECT_EQ(Banner::StopScreenY(), c.y);
    }
}

TEST_F(HubTest, BannersShownBeforeTheNetworksAppearWithTheFirstOne) {
    // A height of 100 is in the lower half of the screen, which is what the "false" in the
    // recorded arguments below reflects.
    AdHub::ImproveBannerParams(100.0f);
    Hub().ShowBanner();
    bridge->AnswerLoads("Banner", true);
    StartHub();
    GameSeconds(6);
    EXPECT_EQ(bridge->Count("ShowBanner"), 1);
    EXPECT_EQ(bridge->Calls()[1].args, (Names{"banner-unit", "false", "callback"})) << "bottom";
    Hub().HideBanner();
    EXPECT_EQ(bridge->Names().back(), "HideBanner");
    Hub().DestroyBanner();
    EXPECT_EQ(bridge->Names().back(), "DestroyBanner");
}

}  // namespace
