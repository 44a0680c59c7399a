/*
 * Hands the placements of the created networks to one loader per format and answers for the
 * working interstitial and rewarded ads. Those two loaders belong to this object; the banner and
 * app-open loaders are singletons. Networks must be added before Load(), because a loader without
 * placements returns from it at once.
 */
#include "ads/AdNetworkLoader.h"

#include "ads/AppOpenLoader.h"
#include "ads/BannerLoader.h"

namespace Korvan::Business::Ads::Internal {

void AdNetworkLoader::SplitAdNetwork(const std::shared_ptr<AdNetwork>& adNetwork) {
    if (!adNetwork) return;
    m_AdNetworks.push_back(adNetwork);
    BannerLoader::Singleton().SplitAdNetwork(*adNetwork);
    // The number of placements sets the loader's mode: one gives a reserve of min(2, 0) = 0,
    // single-ad mode, and three give 2.
    m_InterstitialLoader.SplitAdNetwork(*adNetwork);
    AppOpenLoader::Singleton().SplitAdNetwork(*adNetwork);
    m_RewardLoader.SplitAdNetwork(*adNetwork);
}

void AdNetworkLoader::Load() {
    BannerLoader::Singleton().Load();
    BannerLoader::Singleton().StartRotation();
    m_InterstitialLoader.Load();
    AppOpenLoader::Singleton().Load();
    m_RewardLoader.Load();
}

bool AdNetworkLoader::IsInterstitialReady() const {
    // The working ad is null until the loader promotes one: a single placement that is ready after
    // 1 s counts as not ready until the check at 5 s.
    const auto& ad = m_InterstitialLoader.WorkingAd();
    return ad && ad->IsReady();
}

bool AdNetworkLoader::ShowInterstitial() {
    const auto& ad = m_InterstitialLoader.WorkingAd();
    return ad && ad->Show();
}

bool AdNetworkLoader::IsRewardReady() const {
    const auto& ad = m_RewardLoader.WorkingAd();
    return ad && ad->IsReady();
}

bool AdNetworkLoader::ShowReward() {
    const auto& ad = m_RewardLoader.WorkingAd();
    return ad && ad->Show();
}

void AdNetworkLoader::DestroyAllAds() {
    BannerLoader::Singleton().Destroy();
    m_InterstitialLoader.Destroy();
    AppOpenLoader::Singleton().Destroy();
    m_RewardLoader.Destroy();
}

}  // namespace Korvan::Business::Ads::Internal
