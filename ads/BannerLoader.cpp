/*
 * Collects the networks' banners and swaps the one on screen. Show and Hide record the wish even
 * while no banner works, and OnAdUpdated applies it when one is promoted.
 */
#include "ads/BannerLoader.h"

namespace Korvan::Business::Ads::Internal {

void BannerLoader::SplitAdNetwork(const AdNetwork& adNetwork) {
    if (m_IsClosed) return;
    const AdPtr& banner = adNetwork.Banner;
    if (banner && std::find(m_Ads.begin(), m_Ads.end(), banner) == m_Ads.end()) m_Ads.push_back(banner);
    AdLoader::SplitAdNetwork(adNetwork);
    ManageMemory();
}

void BannerLoader::ManageMemory() {
    const size_t count = m_Ads.size();
    // The guard keeps the unsigned subtraction from wrapping. With a reserve of 2, six banners
    // leave 4 and are only hidden, while seven leave 5 and may be destroyed.
    if (count > b_ActualReserveCapcity) m_CanDestroy = count - b_ActualReserveCapcity >= c_Redundancy;
}

void BannerLoader::StartRotation() {
    if (m_Ads.size() <= 1) return;
    m_UpdateTimer = Essential::RepeatTimer::Create(r_RepeatRate, Guarded(&BannerLoader::OnRotation));
}

bool BannerLoader::Show() {
    m_IsShowing = true;
    // False means nothing is on screen yet; the wish is kept for the next working banner.
    return m_WorkingAd ? m_WorkingAd->Show() : false;
}

void BannerLoader::Hide() {
    m_IsShowing = false;
    if (m_WorkingAd) m_WorkingAd->Hide();
}

void BannerLoader::DestroyAndClose() {
    m_IsShowing = false;
    if (m_UpdateTimer) m_UpdateTimer->Stop();
    m_UpdateTimer = nullptr;
    AdLoader::Destroy();
    m_WorkingAd = nullptr;
    // A check already scheduled would promote a destroyed banner again.
    ForgetTimers();
    m_IsClosed = true;
}

void BannerLoader::OnAdUpdated(AdPtr ad) {
    // A banner that is already working must not be hidden or destroyed by its own promotion.
    if (!ad || ad == m_WorkingAd) return;
    if (m_WorkingAd) {
        if (m_CanDestroy)
            m_WorkingAd->Destroy();
        else
            m_WorkingAd->Hide();
    }
    m_WorkingAd = std::move(ad);
    if (m_IsShowing) m_WorkingAd->Show();
}

}  // namespace Korvan::Business::Ads::Internal
