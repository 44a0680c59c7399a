#pragma once
// The four format loaders of the created networks: its own interstitial and reward loaders and
// the world's banner and app-open loaders. It keeps the networks (and so their SDK objects).
#include <memory>
#include <vector>

#include "ads/AdLoader.h"
#include "ads/AdNetwork.h"

namespace Korvan::Business::Ads::Internal {

class AdNetworkLoader {
public:
    AdNetworkLoader() = default;
    AdNetworkLoader(const AdNetworkLoader&) = delete;
    AdNetworkLoader& operator=(const AdNetworkLoader&) = delete;

    void SplitAdNetwork(const std::shared_ptr<AdNetwork>& adNetwork);
    void Load();

    bool IsInterstitialReady() const;
    bool ShowInterstitial();
    bool IsRewardReady() const;
    bool ShowReward();
    void DestroyAllAds();

    const InterstitialLoader& Interstitials() const { return m_InterstitialLoader; }
    const RewardLoader& Rewards() const { return m_RewardLoader; }
    const std::vector<std::shared_ptr<AdNetwork>>& Networks() const { return m_AdNetworks; }

private:
    InterstitialLoader m_InterstitialLoader;
    RewardLoader m_RewardLoader;
    std::vector<std::shared_ptr<AdNetwork>> m_AdNetworks;
};

}  // namespace Korvan::Business::Ads::Internal
