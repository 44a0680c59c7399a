/*
 * Connects game states, the hub's ad events, the privacy dialog and application callbacks to the
 * ad hub. Start asks for the app-open ad and the banner before the networks are loaded, since
 * loading begins only after sign-in. The hub's opening and closed events keep one flag that tells
 * whether a full-screen ad is up, and the pause handler reads it.
 */
#include "ads/AdsCanvas.h"

#include "ads/AdHub.h"
#include "ads/AdPrivacy.h"
#include "ads/AndroidPrivacyDialog.h"
#include "ads/UIBannerStop.h"
#include "essential/GameStateObservable.h"
#include "platform/engine/Application.h"

namespace Korvan::Business::Ads {

void AdsCanvas::Start() {
    AdHub& hub = AdHub::Singleton();
    auto& states = Essential::GameStateObservable::Singleton();
    // Subscribed before the app-open ad is requested, so a first Playing cannot be missed.
    m_ColdStart.Add(states.Playing, this, &AdsCanvas::CancelAppOpenAdOfColdStarts);
    hub.ShowAppOpen();
    hub.ShowBanner();

    m_Subscriptions.Add(states.Restart, this, &AdsCanvas::OnRestart);
    m_Subscriptions.Add(states.Restore, this, &AdsCanvas::OnRestore);
    m_Subscriptions.Add(hub.AppOpenOpening, this, &AdsCanvas::OnAdOpening);
    m_Subscriptions.Add(hub.InterstitilaOpening, this, &AdsCanvas::OnAdOpening);
    m_Subscriptions.Add(hub.RewardOpening, this, &AdsCanvas::OnAdOpening);
    m_Subscriptions.Add(hub.AppOpenClosed, this, &AdsCanvas::OnAdClosed);
    m_Subscriptions.Add(hub.InterstitilaClosed, this, &AdsCanvas::OnAdClosed);
    m_Subscriptions.Add(hub.RewardClosed, this, &AdsCanvas::OnAdClosed);

    AndroidPrivacyDialog& dialog = AndroidPrivacyDialog::Singleton();
    // Sign-in, not the consent answer itself, starts the ads. Both subscriptions come before Show
    // so that no answer is lost.
    m_Dialog.Add(dialog.SignIn, this, &AdsCanvas::OnAndroidUserConsent);
    m_Dialog.Add(dialog.UserNotConsent, this, &AdsCanvas::OnAndroidUserNotConsent);
    dialog.Show();
}

void AdsCanvas::CancelAppOpenAdOfColdStarts() {
    // Makes this a one-time reaction: later Playing states no longer cancel app-open ads asked for
    // on a return to the foreground.
    m_ColdStart.Clear();
    AdHub::Singleton().CancelAppOpenShow();
}

void AdsCanvas::OnRestart() { AdHub::Singleton().ShowInterstitial(false); }
void AdsCanvas::OnRestore() { AdHub::Singleton().ShowInterstitial(false); }

void AdsCanvas::OnApplicationPause(bool pause) {
    // Leaving the foreground while a full-screen ad is open resets the app-open rule before the
    // return below asks for another ad.
    if (pause && m_IsAdOpening) AdHub::ResetAppOpenRule();
    if (!pause && AdHub::Singleton().IsAppOpenReady()) AdHub::Singleton().ShowAppOpen();
}

void AdsCanvas::OnApplicationQuit() { AdHub::Singleton().DestroyAllAds(); }

void AdsCanvas::OnAndroidUserConsent() { SetConsentAndInitAds(); }

void AdsCanvas::OnAndroidUserNotConsent() { Engine::Application::Quit(); }

void AdsCanvas::SetConsentAndInitAds() {
    // Consent is recorded first because Load is handed this same record.
    AdPrivacy::Singleton().SetIsUserConsent(true);
    InitAds();
}

void AdsCanvas::InitAds() {
    // Without a banner stop nothing is loaded, full-screen ads included.
    if (UIBannerStop) AdHub::Singleton().Load(AdPrivacy::Singleton(), *UIBannerStop);
}

}  // namespace Korvan::Business::Ads
