#pragma once
// The full-screen placements: interstitial, rewarded and app-open. Their constructors subscribe
// the handlers their parameter record carries (the hub's), so the hub hears the SDK first.
#include <cstdint>
#include <memory>
#include <string_view>

#include "ads/AdParams.h"
#include "ads/AdPlacement.h"

namespace Korvan::Business::Ads::Internal {

class FullScreenAd : public AdPlacementOf<FullScreenAd> {
public:
    // An ad that was ready failed to show.
    Engine::Event<> FailedToPresent;

protected:
    explicit FullScreenAd(std::string_view unitId) { SetId(unitId); }
    virtual void OnFailedToPresent() {
        if (FailedToPresent.HasSubscribers()) FailedToPresent.Invoke();
    }
};

class Interstitial : public FullScreenAd {
protected:
    explicit Interstitial(const std::shared_ptr<InterstitialParam>& interstitialParam);
};

class Reward : public FullScreenAd {
public:
    Engine::Event<uint32_t> Rewarded;

protected:
    explicit Reward(const std::shared_ptr<RewardParam>& rewardParam);
    void OnRewarded(uint32_t amount) {
        if (Rewarded.HasSubscribers()) Rewarded.Invoke(amount);
    }
};

class AppOpen : public FullScreenAd {
protected:
    explicit AppOpen(std::shared_ptr<AppOpenArgs> args);
    std::shared_ptr<AppOpenArgs> b_Args;
};

}  // namespace Korvan::Business::Ads::Internal
