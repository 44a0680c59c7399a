#pragma once
// The records that carry unit identifiers (filled in the ad configuration) and the hub's handlers
// (filled by the scheduler) into the placements. An empty identifier is a missing one.
#include <cstdint>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Screen.h"

namespace Korvan::Business::Ads::Internal {

struct AdParam {
    std::string Android;  // the ad unit identifier on Android
    std::string iOS;      // carried, never used
    Engine::Callback<> Opening;
    Engine::Callback<> Closed;

    const std::string& UnitId() const { return Android; }
};

struct BannerParam : AdParam {};
struct FullScreenAdParam : AdParam {};
struct InterstitialParam : FullScreenAdParam {};

struct RewardParam : FullScreenAdParam {
    Engine::Callback<uint32_t> Rewarded;
};

struct AppOpenArgs : FullScreenAdParam {
    Engine::ScreenOrientation screenOrientation = Engine::ScreenOrientation::Portrait;
    Engine::ScreenOrientation ScreenOrientation() const { return screenOrientation; }
};

struct AdSDKParam {
    std::string Android;  // the ad SDK's application identifier on Android
    std::string iOS;

    const std::string& AppId() const { return Android; }
    const std::string& AndroidAppId() const { return Android; }
    const std::string& iOSAppId() const { return iOS; }
};

}  // namespace Korvan::Business::Ads::Internal
