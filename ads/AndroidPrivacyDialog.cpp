/*
 * Passes the consent dialog's answers from the platform's thread to the main thread and raises
 * them again as the dialog's own events. A given consent raises only UserConsent; SignIn needs a
 * separate OnSignIn call.
 */
#include "ads/AndroidPrivacyDialog.h"

#include "ads/xiaomi/CallbackBridges.h"

namespace Korvan::Business::Ads {

void PrivacyCallbackBridge::OnUserConsent() {
    Internal::XiaoMi::DeliverOnMainThread(*this, *m_Channel, &PrivacyCallbackBridge::UserConsent);
}

void PrivacyCallbackBridge::OnUserNotConsent() {
    Internal::XiaoMi::DeliverOnMainThread(*this, *m_Channel, &PrivacyCallbackBridge::UserNotConsent);
}

AndroidPrivacyDialog::AndroidPrivacyDialog()
    : mCallbackBridge(std::make_shared<PrivacyCallbackBridge>(Internal::MainThreadChannel::Of(Engine::World::Current()))),
      mJavaClass(Vendor::PrivacyClass::Find()) {
    // The bridge is shared with the platform side and may outlive the dialog, so these
    // subscriptions are held by the dialog and end with it.
    m_Subscriptions.Add(mCallbackBridge->UserConsent, this, &AndroidPrivacyDialog::OnBridgeUserConsent);
    m_Subscriptions.Add(mCallbackBridge->UserNotConsent, this, &AndroidPrivacyDialog::OnBridgeUserNotConsent);
}

void AndroidPrivacyDialog::Show() {
    if (mJavaClass) mJavaClass->ShowDialog(mCallbackBridge);
}

bool AndroidPrivacyDialog::IsUserConsent() { return mJavaClass && mJavaClass->IsUserConsent(); }

}  // namespace Korvan::Business::Ads
