#pragma once
// A headless world with a recording vendor bridge installed, and helpers to build network lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdHub.h"
#include "ads/AdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/services/AnalyticsService.h"
#include "platform/vendor/RecordingMiMo.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {

class AdsWorld : public TestWorld {
protected:
    // Quarter seconds are exact in binary, so game time lands on whole seconds.
    static constexpr float c_Step = 0.25f;

    AdsWorld() {
        Services::AnalyticsService::Reset();
        Services::AnalyticsService::OpenInMemory();
        World().SetBuildList({{"Main", nullptr}});
        World().Boot();
        Vendor::MiMoClass::Install(bridge);
    }

    void Step(int frames = 1) { World().StepFrames(frames, c_Step); }
    // Steps until `seconds` more of game time have passed (time must be running).
    void GameSeconds(float seconds) { Step(static_cast<int>(seconds / c_Step + 0.5f)); }

    using Name = Business::Ads::Internal::AdNetworkName;
    static Business::Ads::AdNetworkParam Network(Name name = Name::XiaoMi, std::string appId = "app-1") {
        namespace I = Business::Ads::Internal;
        Business::Ads::AdNetworkParam p;
        p.AdNetworkName = name;
        p.AdSdkParam = std::make_shared<I::AdSDKParam>(I::AdSDKParam{appId, ""});
        p.AppOpenArgs = std::make_shared<I::AppOpenArgs>();
        p.AppOpenArgs->Android = "appopen-unit";
        p.BannerParam = std::make_shared<I::BannerParam>();
        p.BannerParam->Android = "banner-unit";
        p.InterstitialParam = std::make_shared<I::InterstitialParam>();
        p.InterstitialParam->Android = "interstitial-unit";
        p.RewardParam = std::make_shared<I::RewardParam>();
        p.RewardParam->Android = "reward-unit";
        return p;
    }

    Business::Ads::AdHub& Hub() { return Business::Ads::AdHub::Singleton(); }
    // Starts the hub with one Xiaomi network and steps until the networks exist.
    void StartHub(std::vector<Business::Ads::AdNetworkParam> networks = {Network()}) {
        Hub().Load(false, &Business::Ads::AdPrivacy::Singleton(), std::move(networks));
        for (int i = 0; i < 20 && !Hub().NetworkLoader(); ++i) Step();
        ASSERT_NE(Hub().NetworkLoader(), nullptr);
    }

    std::shared_ptr<Vendor::RecordingMiMo> bridge = std::make_shared<Vendor::RecordingMiMo>();
};

}  // namespace Korvan::Testing
