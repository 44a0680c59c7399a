// The calls that cross to the vendor bridge and what the callbacks that come back do, checked on
// a recording bridge. Callbacks are handled at the start of the frame after they arrive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdHub.h"
#include "ads/AppOpenLoader.h"
#include "essential/SystemUtility.h"
#include "ads/xiaomi/XiaoMiAds.h"
#include "tests/ads/AdsWorld.h"

using namespace Korvan;
using namespace Korvan::Business::Ads;
using namespace Korvan::Business::Ads::Internal;
using Names = std::vector<std::string>;

namespace {

// The helpers are public because lambdas in the tests call them through a WireTest&, and protected
// access from a derived test class does not allow that.
class WireTest : public Testing::AdsWorld {
public:
    // Constructing the object is what starts the SDK, so a test must set up the bridge's answers
    // first and keep the returned pointer for as long as it needs the SDK.
    std::shared_ptr<XiaoMi::AdSDK> Sdk(std::string appId = "app-1") {
        return std::make_shared<XiaoMi::AdSDK>(std::make_shared<AdSDKParam>(AdSDKParam{std::move(appId), ""}));
    }
    // T is the placement class and P its param type. P comes second so that callers name both, and
    // the unit id goes into the Android field before T's constructor reads it.
    template <class T, class P>
    std::shared_ptr<T> Make(std::string unit = "unit-1") {
        auto p = std::make_shared<P>();
        p->Android = std::move(unit);
        return std::make_shared<T>(p);
    }
    std::shared_ptr<XiaoMi::Interstitial> MakeInterstitial() { return Make<XiaoMi::Interstitial, InterstitialParam>(); }
};

// No frame is stepped: the call leaves during construction, with the surrounding spaces already
// trimmed from the app id. "callback" is how the recording bridge writes a callback argument.
TEST_F(WireTest, TheSdkStartsWithItsAppIdAndAConstantFalse) {
    auto sdk = Sdk("  app-9 ");
    ASSERT_EQ(bridge->Calls().size(), 1u);
    const Vendor::WireCall call = bridge->Calls()[0];
    EXPECT_EQ(call.name, "InitAdSDK");
    EXPECT_EQ(call.args, (Names{"app-9", "callback", "false"}));
    EXPECT_NE(XiaoMi::AdSDK::MiMoJavaClass(), nullptr);
}

// A missing app id skips the SDK's own init but does not block placements. This differs from a
// failed init, which the next test covers and which does block them.
TEST_F(WireTest, WithoutAnAppIdTheSdkIsNotStartedYetPlacementsUseTheBridge) {
    auto sdk = Sdk("");
    auto ad = MakeInterstitial();
    (void)ad->Load();
    // Load only queues the request; it crosses to the bridge in the next frame, init first and
    // then load.
    Step();
    EXPECT_EQ(bridge->Names(), (Names{"InitInterstitial", "LoadInterstitial"}));
    EXPECT_EQ(bridge->Calls()[0].args, (Names{"unit-1", "callback"}));
}

// Once the failure is handled, the SDK's class is null and placements stop using the bridge. A
// request still answers through LoadFailed, a frame later and not within Load, so a caller waiting
// for an outcome gets one and the pending flag is cleared.
TEST_F(WireTest, AfterAnInitFailureRequestsFailAtTheNextFrameAndShowsAreRefused) {
    auto sdk = Sdk();
    bridge->SdkCallback()->OnInitFailed();
    EXPECT_NE(XiaoMi::AdSDK::MiMoJavaClass(), nullptr) << "handled at the next frame, not on arrival";
    Step();
    EXPECT_EQ(XiaoMi::AdSDK::MiMoJavaClass(), nullptr);

    auto ad = MakeInterstitial();
    int failures = 0;
    ad->LoadFailed.Add(Engine::Callback<FullScreenAd*>::FromFunction([&](FullScreenAd*) { ++failures; }));
    (void)ad->Load();
    EXPECT_EQ(failures, 0);
    Step();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(ad->IsRequesting());
    EXPECT_FALSE(ad->Show());
    // The SDK's own init is the single call recorded: neither the load nor the show of the
    // placement got through.
    EXPECT_EQ(bridge->Names(), Names{"InitAdSDK"});
}

// While a request is pending a second Load is absorbed, so one init and one load cross for the two
// calls. The pending flag stays set over the three frames and is cleared when the bridge's answer
// is handled.
TEST_F(WireTest, TwoLoadsInARowSendOneLoad) {
    struct Case {
        std::string format;
        std::function<std::shared_ptr<AdPlacement>(WireTest&)> make;
    } cases[] = {
        {"Interstitial", [](WireTest& t) { return t.MakeInterstitial(); }},
        {"Reward", [](WireTest& t) { return t.Make<XiaoMi::Reward, RewardParam>(); }},
        {"Banner", [](WireTest& t) { return t.Make<XiaoMi::Banner, BannerParam>(); }},
    };
    auto sdk = Sdk();
    for (const Case& c : cases) {
        auto ad = c.make(*this);
        (void)ad->Load();
        (void)ad->Load();
        Step(3);
        EXPECT_EQ(bridge->Count("Init" + c.format), 1) << c.format;
        EXPECT_EQ(bridge->Count("Load" + c.format), 1) << c.format;
        EXPECT_TRUE(ad->IsRequesting());
        bridge->UnitCallback(c.format)->OnAdLoadSuccess();
        Step();
        EXPECT_TRUE(ad->IsReady()) << c.format;
        EXPECT_FALSE(ad->IsRequesting());
    }
}

// A banner is requested when the screen is taller than it is wide; a square one counts as
// landscape here. The refused request still ends in LoadFailed. The side crosses as a flag that is
// true for the top.
TEST_F(WireTest, BannerSideAndScreenShapeDecideTheRequest) {
    struct Case {
        int width, height;
        BannerPosition side;
        bool requested;
        std::string top;
    } cases[] = {
        {1080, 1920, BannerPosition::Top, true, "true"},
        {1080, 1920, BannerPosition::Bottom, true, "false"},
        {1920, 1080, BannerPosition::Bottom, false, ""},
        {1000, 1000, BannerPosition::Top, false, ""},
    };
    auto sdk = Sdk();
    for (const Case& c : cases) {
        // Clearing the record drops the earlier calls, which makes Calls()[0] below this round's
        // InitBanner.
        bridge->ClearCalls();
        Engine::Screen::SetSize(c.width, c.height);
        Banner::SetBannerPosition(c.side);
        auto banner = Make<XiaoMi::Banner, BannerParam>("banner-1");
        int failures = 0;
        banner->LoadFailed.Add(Engine::Callback<Internal::Banner*>::FromFunction([&](Internal::Banner*) { ++failures; }));
        (void)banner->Load();
        Step();
        EXPECT_EQ(bridge->Count("LoadBanner"), c.requested ? 1 : 0) << c.width << "x" << c.height;
        EXPECT_EQ(failures, c.requested ? 0 : 1) << c.width << "x" << c.height;
        if (c.requested) {
            EXPECT_EQ(bridge->Calls()[0].args, (Names{"banner-1", c.top, "callback"}));
        }
    }
}

// The platform shows a banner as it loads, so one that nobody has asked for is hidden at once.
// Hiding, here and later through Hide, does not cost readiness; Destroy does.
TEST_F(WireTest, ABannerThatLoadsWhileHiddenIsHiddenAgainAndStaysReady) {
    auto sdk = Sdk();
    auto banner = Make<XiaoMi::Banner, BannerParam>();
    bridge->AnswerLoads("Banner", true);
    (void)banner->Load();
    // Two frames are needed: the request goes out in the first, and the bridge's immediate answer
    // is handled in the second.
    Step(2);
    EXPECT_EQ(bridge->Names(), (Names{"InitAdSDK", "InitBanner", "LoadBanner", "HideBanner"}));
    EXPECT_TRUE(banner->IsReady());
    EXPECT_TRUE(banner->Show());
    EXPECT_TRUE(banner->IsVisible());
    banner->Hide();
    EXPECT_TRUE(banner->IsReady());
    banner->Destroy();
    EXPECT_FALSE(banner->IsReady());
    EXPECT_EQ(bridge->Names().back(), "DestroyBanner");
}

// The record of calls is copied inside the hub's event, so its last entry shows what had been sent
// by then. The order is release of the platform ad, then the hub's event, then resuming the game.
// A handler may therefore still find the game paused.
TEST_F(WireTest, InterstitialCloseReleasesThePlatformAdBeforeTheHubHears) {
    StartHub();
    bridge->AnswerLoads("Interstitial", true);
    std::vector<std::string> order;
    Hub().InterstitilaClosed.Add(Engine::Callback<>::FromFunction([&] {
        order = bridge->Names();
        EXPECT_TRUE(Essential::SystemUtility::IsPaused()) << "the hub resumes after raising its event";
    }));
    GameSeconds(6);  // loaded, polled, promoted
    ASSERT_TRUE(Hub().ShowInterstitial(true));
    bridge->UnitCallback("Interstitial")->OnAdOpening();
    Step();
    EXPECT_TRUE(Essential::SystemUtility::IsPaused());
    bridge->UnitCallback("Interstitial")->OnAdClosed();
    Step();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), "DestroyInterstitial");
    EXPECT_FALSE(Essential::SystemUtility::IsPaused());
    EXPECT_FALSE(Hub().IsInterstitialReady());
}

// True from ShowInterstitial means the show was passed on, not that an ad appeared. The failure is
// handled a frame later: the ad is released, and the loader asks again 10 s later. The unit stays
// registered, so there are two loads but a single init.
TEST_F(WireTest, AFailedInterstitialShowIsNotReadyAndReloadsWithoutANewInit) {
    StartHub();
    bridge->AnswerLoads("Interstitial", true);
    bridge->AnswerShows("Interstitial", false);
    GameSeconds(6);
    ASSERT_TRUE(Hub().IsInterstitialReady());
    EXPECT_TRUE(Hub().ShowInterstitial(true)) << "passed on to the bridge";
    Step();
    EXPECT_FALSE(Hub().IsInterstitialReady());
    EXPECT_EQ(bridge->Names().back(), "DestroyInterstitial");
    EXPECT_FALSE(Hub().ShowInterstitial(true)) << "a released ad is not shown again";
    GameSeconds(10);
    Step(2);  // the request waits a frame, the answer is handled at the next
    EXPECT_TRUE(Hub().IsInterstitialReady()) << "reloaded 10 s later";
    EXPECT_EQ(bridge->Count("InitInterstitial"), 1);
    EXPECT_EQ(bridge->Count("LoadInterstitial"), 2);
}

// The platform's reward callback carries no amount, and subscribers are given 1.
TEST_F(WireTest, RewardCloseSendsNothingAndTheAmountIsAlwaysOne) {
    StartHub();
    bridge->AnswerLoads("Reward", true);
    std::vector<uint32_t> amounts;
    Hub().Rewarded.Add(Engine::Callback<uint32_t>::FromFunction([&](uint32_t a) { amounts.push_back(a); }));
    GameSeconds(6);
    ASSERT_TRUE(Hub().ShowReward());
    bridge->RewardCallback()->OnRewarded();
    bridge->UnitCallback("Reward")->OnAdClosed();
    // Taken after the callbacks have arrived but before the frame that handles them, so a call
    // made by the handling would raise the count.
    const size_t before = bridge->Calls().size();
    Step();
    EXPECT_EQ(amounts, std::vector<uint32_t>{1});
    EXPECT_EQ(bridge->Calls().size(), before) << "the reward's close sends nothing";
    EXPECT_FALSE(Hub().IsRewardReady());
}

// Unlike an interstitial, a reward whose show failed is not released: it stays ready for another
// try and nothing is destroyed on the platform side.
TEST_F(WireTest, ARewardThatFailedToShowStaysReady) {
    StartHub();
    bridge->AnswerLoads("Reward", true);
    bridge->AnswerShows("Reward", false);
    GameSeconds(6);
    ASSERT_TRUE(Hub().ShowReward());
    Step();
    EXPECT_TRUE(Hub().IsRewardReady());
    EXPECT_EQ(bridge->Count("DestroyReward"), 0);
}

// The loads at 0 s and 5 s fail, which makes two. The one at 10 s succeeds and is promoted at 15
// s, inside the 15.5 s run so far. Both a close and a failed show then end readiness, and the
// loader sends one new load 10 s later.
TEST_F(WireTest, AppOpenReportsLoadFailuresAndIsNotReadyAfterItsAd) {
    Engine::Screen::SetSize(1920, 1080);  // app-open placements exist only in landscape
    StartHub();
    const auto& loads = [&] { return bridge->Count("LoadAppOpen"); };
    bridge->AnswerLoads("AppOpen", false);
    GameSeconds(5.5f);
    EXPECT_EQ(loads(), 2) << "a failed load leaves it free to be requested again";
    bridge->AnswerLoads("AppOpen", true);
    GameSeconds(10);  // loaded at the 10 s check, promoted at the 15 s one
    ASSERT_TRUE(Hub().IsAppOpenReady());
    for (const char* end : {"closed", "failed to show"}) {
        ASSERT_TRUE(Hub().IsAppOpenReady());
        const int before = loads();
        // Called on the working ad directly and not through the hub, so the test depends on the
        // placement and its loader alone.
        AppOpenLoader::Singleton().WorkingAd()->Show();
        auto cb = bridge->UnitCallback("AppOpen");
        std::string(end) == "closed" ? cb->OnAdClosed() : cb->OnAdFailedToShow();
        Step();
        EXPECT_FALSE(Hub().IsAppOpenReady()) << end;
        GameSeconds(10);
        // As with the interstitial, the request takes a frame to leave and its answer another to
        // be handled.
        Step(2);
        EXPECT_EQ(loads(), before + 1) << end << ": the loader reloads it";
        EXPECT_TRUE(Hub().IsAppOpenReady());
    }
}

// The platform side may hold a callback longer than the placement lives. Once DestroyAllAds has
// dropped the placements, a late close must reach neither of the hub's events.
TEST_F(WireTest, CallbacksForADroppedProxyAreIgnored) {
    StartHub();
    bridge->AnswerLoads("Reward", true);
    bridge->AnswerLoads("Interstitial", true);
    GameSeconds(6);
    int events = 0;
    auto count = Engine::Callback<>::FromFunction([&] { ++events; });
    Hub().RewardClosed.Add(count);
    Hub().InterstitilaClosed.Add(count);
    // Both callbacks are fetched before the ads are destroyed, which stands in for a platform that
    // still holds them.
    auto reward = bridge->UnitCallback("Reward");
    auto interstitial = bridge->UnitCallback("Interstitial");
    Hub().DestroyAllAds();
    EXPECT_EQ(bridge->Count("DestroyReward"), 1);
    reward->OnAdClosed();
    interstitial->OnAdClosed();
    Step();
    EXPECT_EQ(events, 0);
}

// The test keeps its own pointer to the channel, so the channel outlives the world and can be
// asked whether it is open. Ending the world closes it, and callbacks that arrive afterwards must
// return without touching the destroyed objects.
TEST_F(WireTest, CallbacksAfterTheWorldHasGoneAreDropped) {
    StartHub();
    Step();
    auto interstitial = bridge->UnitCallback("Interstitial");
    ASSERT_NE(interstitial, nullptr);
    auto channel = MainThreadChannel::Of(World());
    ASSERT_TRUE(channel->IsOpen());
    world.reset();
    EXPECT_FALSE(channel->IsOpen());
    interstitial->OnAdLoadSuccess();  // the platform side may still call; nothing is left to reach
    interstitial->OnAdClosed();
    world = std::make_unique<Engine::World>();
}

}  // namespace
