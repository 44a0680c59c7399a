/*
 * Passes the game's calls to the network loader or to the banner and app-open singletons, and
 * turns the placements' callbacks into the hub's events. Start-up stores the settings and the
 * network list first; the private Load() then creates the networks, at once or from a timer tick
 * that finds a connection. Until that creation succeeds, m_AdNetworkLoader is null and the
 * interstitial and rewarded calls return false. Callbacks come back through static handlers, which
 * also reset the display rules when an ad closes.
 */
#include "ads/AdHub.h"

#include <exception>

#include "ads/Ad.h"
#include "ads/AdRule.h"
#include "ads/AppOpenLoader.h"
#include "ads/Banner.h"
#include "ads/BannerLoader.h"
#include "ads/Net.h"
#include "ads/UIBannerStop.h"
#include "essential/Analytics.h"
#include "essential/SystemUtility.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"

namespace Korvan::Business::Ads {

using Essential::SystemUtility;
using Internal::AppOpenLoader;
using Internal::BannerLoader;

AdHub::AdHub() : m_AdEventParam(InitAdEventParam()) { InitRule(); }

// The handlers are static and look the hub up when they run, so these callbacks hold no pointer to
// the hub and can be built while its constructor is still initialising members.
AdEventParam AdHub::InitAdEventParam() {
    AdEventParam p;
    p.AppOpenOpening = Engine::Callback<>::FromFunction(&AdHub::AppOpenOpeningEventHandler);
    p.AppOpenClosed = Engine::Callback<>::FromFunction(&AdHub::AppOpenClosedEventHandler);
    p.InterstitialOpening = Engine::Callback<>::FromFunction(&AdHub::InterstitialOpeningEventHanlder);
    p.InterstitialClosed = Engine::Callback<>::FromFunction(&AdHub::InterstitialClosedEventHanlder);
    p.RewardOpening = Engine::Callback<>::FromFunction(&AdHub::RewardOpeningHandler);
    p.Rewarded = Engine::Callback<uint32_t>::FromFunction(&AdHub::RewardEventHanlder);
    p.RewardClosed = Engine::Callback<>::FromFunction(&AdHub::RewardClosedHandler);
    return p;
}

void AdHub::InitRule() {
    AdRule::InterstitialRule().Init();
    AdRule::AppOpenRule().Init();
}

// --- Handlers (main thread, start of a frame) ------------------------------------------------

void AdHub::AppOpenOpeningEventHandler() {
    // Listeners run before the pause here, and before the resume in the closing handler, so both
    // events are raised ahead of the change in game state.
    Singleton().AppOpenOpening.Invoke();
    SystemUtility::PauseGame(false);
}

void AdHub::AppOpenClosedEventHandler() {
    // An app-open ad resets both rules, while an interstitial or rewarded ad resets only the
    // interstitial one. The reset precedes the event, so a listener that asks
    // CanInterstitialShow() already gets the answer of the reset rule.
    AdRule::AppOpenRule().Reset();
    AdRule::InterstitialRule().Reset();
    Singleton().AppOpenClosed.Invoke();
    SystemUtility::ResumeGame();
}

void AdHub::InterstitialOpeningEventHanlder() {
    Singleton().InterstitilaOpening.Invoke();
    SystemUtility::PauseGame(false);
}

void AdHub::InterstitialClosedEventHanlder() {
    AdRule::InterstitialRule().Reset();
    Singleton().InterstitilaClosed.Invoke();
    SystemUtility::ResumeGame();
}

void AdHub::RewardOpeningHandler() { Singleton().RewardOpening.Invoke(); }

void AdHub::RewardEventHanlder(uint32_t amount) { Singleton().Rewarded.Invoke(amount); }

// Rewarded ads leave the game's pause state alone on opening and closing; a listener that wants a
// pause must handle both events itself.
void AdHub::RewardClosedHandler() {
    AdRule::InterstitialRule().Reset();
    Singleton().RewardClosed.Invoke();
}

// --- Start-up ----------------------------------------------------------------------------------

void AdHub::ImproveBannerParams(float stopScreenY) {
    Internal::Banner::SetStopScreenY(stopScreenY);
    // The division is done in integers: a height of 1081 gives 540, so a stop at 539.5 puts the
    // banners at the bottom and one at exactly 540 puts them at the top.
    const float half = static_cast<float>(Engine::Screen::height() / 2);
    Internal::Banner::SetBannerPosition(stopScreenY < half ? BannerPosition::Bottom : BannerPosition::Top);
}

void AdHub::Load(AdPrivacy& adPrivacy, UIBannerStop& uiBannerStop) {
    ImproveBannerParams(uiBannerStop.GetScreenY());
    Load(uiBannerStop.IsTesting, &adPrivacy, uiBannerStop.AdNetworkParams);
}

void AdHub::Load(bool isTesting, AdPrivacy* adPrivacy, std::vector<AdNetworkParam> adNetworkParams) {
    // Both settings are written before either path below can create a network, so they are in
    // place when the placements are made.
    Internal::Ad::SetIsTesting(isTesting);
    Internal::Ad::SetPrivacy(adPrivacy);
    m_AdNetworkParams = std::make_shared<std::vector<AdNetworkParam>>(std::move(adNetworkParams));
    if (Internal::Net::IsReachable()) {
        (void)Load();
    } else {
        m_LoadTimer = Essential::RepeatTimer::Create(c_TryLoadInternal, Engine::Callback<>(this, &AdHub::OnLoadTimerElapsed));
    }
}

void AdHub::OnLoadTimerElapsed() {
    // Returning here leaves the repeating timer running, so the next tick tries again.
    if (!Internal::Net::IsReachable()) return;
    // The timer must stop before the creation starts, or later ticks would create the networks
    // again. Clearing it also ends IsWaitingForConnection().
    if (m_LoadTimer) m_LoadTimer->Stop();
    m_LoadTimer = nullptr;
    (void)Load();
}

Engine::Task<> AdHub::Load() {
    // The local copy shares ownership of the list and keeps it alive while the coroutine is
    // suspended, even if m_AdNetworkParams is replaced meanwhile.
    Internal::AdNetworkParams params = m_AdNetworkParams;
    if (!params) co_return;
    try {
        Internal::AdScheduler scheduler;
        // The scheduler gets the address of the hub's own record. If the creation throws, the
        // assignment does not happen and the loader pointer keeps its previous value.
        m_AdNetworkLoader = co_await scheduler.CreateAdNetworkLoader(params, &m_AdEventParam);
        if (m_AdNetworkLoader) m_AdNetworkLoader->Load();
    } catch (const std::exception& e) {
        // Nothing awaits this task: say what ended the ads here, or no one ever learns it.
        Engine::Debug::LogError(std::string("AdHub: creating the ad networks failed; no ads this session: ") + e.what());
        Essential::Analytics::LogException(e);
    }
}

// --- Banners -------------------------------------------------------------------------------------

void AdHub::ShowBanner() { BannerLoader::Singleton().Show(); }
void AdHub::HideBanner() { BannerLoader::Singleton().Hide(); }
void AdHub::DestroyBanner() { BannerLoader::Singleton().DestroyAndClose(); }

// --- Interstitials -------------------------------------------------------------------------------

bool AdHub::IsInterstitialReady() const { return m_AdNetworkLoader && m_AdNetworkLoader->IsInterstitialReady(); }

bool AdHub::CanInterstitialShow(bool isUnconditional) const {
    if (!m_AdNetworkLoader || !m_AdNetworkLoader->IsInterstitialReady()) return false;
    // An unconditional request skips the display rule but never the readiness check above.
    if (isUnconditional) return true;
    return AdRule::InterstitialRule().CanShow();
}

bool AdHub::ShowInterstitial(bool isUnconditional) {
    if (!CanInterstitialShow(isUnconditional)) return false;
    // The check above returns false for a null loader, so the pointer can be used here without
    // another test.
    return m_AdNetworkLoader->ShowInterstitial();
}

// --- App-open --------------------------------------------------------------------------------------

bool AdHub::IsAppOpenReady() const { return AppOpenLoader::Singleton().IsReady(); }

bool AdHub::ShowAppOpen() {
    // Only the rule is tested here; whether an ad can be shown is left to the app-open loader's
    // Show(). This path does not use m_AdNetworkLoader.
    if (!AdRule::AppOpenRule().CanShow()) return false;
    return AppOpenLoader::Singleton().Show();
}

void AdHub::CancelAppOpenShow() { AppOpenLoader::Singleton().CancelShow(); }
void AdHub::ResetAppOpenRule() { AdRule::AppOpenRule().Reset(); }

// --- Rewarded ----------------------------------------------------------------------------------------

bool AdHub::IsRewardReady() const { return m_AdNetworkLoader && m_AdNetworkLoader->IsRewardReady(); }

bool AdHub::ShowReward() {
    if (!m_AdNetworkLoader || !m_AdNetworkLoader->IsRewardReady()) return false;
    return m_AdNetworkLoader->ShowReward();
}

// --- Other -----------------------------------------------------------------------------------------

bool AdHub::IsInterstitialOrRewardLoaded() const {
    return m_AdNetworkLoader && (m_AdNetworkLoader->IsInterstitialReady() || m_AdNetworkLoader->IsRewardReady());
}

void AdHub::DestroyAllAds() {
    // Without a network loader nothing is destroyed, and the banner and app-open singletons are
    // not reached either.
    if (m_AdNetworkLoader) m_AdNetworkLoader->DestroyAllAds();
}

}  // namespace Korvan::Business::Ads
