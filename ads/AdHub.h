#pragma once
// The one entry point of the ad subsystem: it starts the networks (retrying every 60 s while
// there is no connection), answers readiness questions, shows banners and the full-screen ads
// the display rules allow, and raises its own events on the placements' open and close, pausing
// the game while an interstitial or app-open ad covers it.
//
// The handlers run on the main thread: the bridge's callbacks are handed over to it. An error
// that ends the network creation goes to the log and to analytics; nothing retries then.
#include <cstdint>
#include <memory>
#include <vector>

#include "ads/AdEventParam.h"
#include "ads/AdNetwork.h"
#include "ads/AdNetworkLoader.h"
#include "ads/AdPrivacy.h"
#include "ads/AdScheduler.h"
#include "essential/DelayTimer.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "platform/engine/World.h"

namespace Korvan::Business::Ads {

class UIBannerStop;

class AdHub {
public:
    static AdHub& Singleton() { return Engine::World::Current().Context<AdHub>(); }

    static constexpr float c_TryLoadInternal = 60.0f;

    Engine::Event<> AppOpenOpening;
    Engine::Event<> AppOpenClosed;
    Engine::Event<> InterstitilaOpening;
    Engine::Event<> InterstitilaClosed;
    Engine::Event<> RewardOpening;
    Engine::Event<uint32_t> Rewarded;
    Engine::Event<> RewardClosed;

    // Start-up from the banner stop: places the banners by the stop's screen y, then starts with
    // its test flag and network list.
    void Load(AdPrivacy& adPrivacy, UIBannerStop& uiBannerStop);
    void Load(bool isTesting, AdPrivacy* adPrivacy, std::vector<AdNetworkParam> adNetworkParams);
    // Banners go at the bottom when the stop lies below half the screen height (integer half),
    // else at the top. Must run before the networks are created.
    static void ImproveBannerParams(float stopScreenY);

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    bool IsInterstitialReady() const;
    bool CanInterstitialShow(bool isUnconditional) const;
    bool ShowInterstitial(bool isUnconditional);

    bool IsAppOpenReady() const;
    bool ShowAppOpen();
    void CancelAppOpenShow();
    static void ResetAppOpenRule();

    bool IsRewardReady() const;
    bool ShowReward();

    bool IsInterstitialOrRewardLoaded() const;
    void DestroyAllAds();

    float PixelDPRatio() const { return 0; }
    uint32_t MinMobileBannerPixelHeight() const { return 0; }
    uint32_t MaxMobileBannerPixelHeight() const { return 0; }

    // State, for the app's inspector and tests.
    bool IsWaitingForConnection() const { return static_cast<bool>(m_LoadTimer); }
    const Internal::AdNetworkLoader* NetworkLoader() const { return m_AdNetworkLoader.get(); }
    const AdEventParam& EventParam() const { return m_AdEventParam; }

private:
    friend struct Engine::ContextAccess;
    AdHub();

    void OnLoadTimerElapsed();
    Engine::Task<> Load();
    void InitRule();
    static AdEventParam InitAdEventParam();

    static void AppOpenOpeningEventHandler();
    static void AppOpenClosedEventHandler();
    static void InterstitialOpeningEventHanlder();
    static void InterstitialClosedEventHanlder();
    static void RewardOpeningHandler();
    static void RewardEventHanlder(uint32_t amount);
    static void RewardClosedHandler();

    AdEventParam m_AdEventParam;
    Internal::AdNetworkParams m_AdNetworkParams;
    Engine::Ref<Essential::DelayTimer> m_LoadTimer;
    std::shared_ptr<Internal::AdNetworkLoader> m_AdNetworkLoader;
};

}  // namespace Korvan::Business::Ads
