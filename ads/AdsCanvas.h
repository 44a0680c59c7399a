#pragma once
// Ties the ads to the application's life: the privacy dialog and the start of the ads after
// sign-in, the cold-start app-open ad (given up at the first Playing), banners wanted from the
// start, an interstitial at every level restart, whether a full-screen ad is open, the app-open
// ad on a return to the foreground, and every ad destroyed when the application quits.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Korvan::Business::Ads {

class UIBannerStop;

class AdsCanvas final : public Engine::Behaviour {
public:
    Engine::Ref<Ads::UIBannerStop> UIBannerStop;

    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    bool IsAdOpening() const { return m_IsAdOpening; }

private:
    void CancelAppOpenAdOfColdStarts();
    void OnRestart();
    void OnRestore();
    void OnAdOpening() { m_IsAdOpening = true; }
    void OnAdClosed() { m_IsAdOpening = false; }
    void OnAndroidUserConsent();
    void OnAndroidUserNotConsent();
    void SetConsentAndInitAds();
    void InitAds();

    bool m_IsAdOpening = false;
    Engine::Subscriptions m_ColdStart;       // Playing, until the first play starts
    Engine::Subscriptions m_Subscriptions;   // restarts and the hub's ad states
    // The dialog lives with the world; its subscriptions go with the canvas, so an answer never
    // reaches a destroyed one.
    Engine::Subscriptions m_Dialog;
};

}  // namespace Korvan::Business::Ads
