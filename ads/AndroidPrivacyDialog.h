#pragma once
// The privacy consent dialog of the platform side, and the sign-in event that follows a given
// consent. The dialog's answer arrives through the proxy on the platform's thread and is raised
// here on the main thread, at the start of the next frame.
#include <memory>

#include "ads/MainThreadChannel.h"
#include "platform/engine/Event.h"
#include "platform/engine/World.h"
#include "platform/vendor/Privacy.h"

namespace Korvan::Business::Ads {

class PrivacyCallbackBridge final : public Vendor::IPrivacyCallback,
                                    public std::enable_shared_from_this<PrivacyCallbackBridge> {
public:
    explicit PrivacyCallbackBridge(std::shared_ptr<Internal::MainThreadChannel> channel) : m_Channel(std::move(channel)) {}

    Engine::Event<> UserNotConsent;
    Engine::Event<> UserConsent;

    void OnUserConsent() override;
    void OnUserNotConsent() override;

private:
    std::shared_ptr<Internal::MainThreadChannel> m_Channel;
};

class AndroidPrivacyDialog {
public:
    static AndroidPrivacyDialog& Singleton() { return Engine::World::Current().Context<AndroidPrivacyDialog>(); }

    Engine::Event<> UserNotConsent;
    Engine::Event<> UserConsent;
    Engine::Event<> SignIn;

    // Asks the platform side to show the dialog; nothing without the platform class.
    void Show();
    // The platform side's stored answer; false without the platform class.
    bool IsUserConsent();
    void OnSignIn() { SignIn.Invoke(); }

private:
    friend struct Engine::ContextAccess;
    AndroidPrivacyDialog();

    void OnBridgeUserConsent() { UserConsent.Invoke(); }
    void OnBridgeUserNotConsent() { UserNotConsent.Invoke(); }

    std::shared_ptr<PrivacyCallbackBridge> mCallbackBridge;
    std::shared_ptr<Vendor::IPrivacy> mJavaClass;
    Engine::Subscriptions m_Subscriptions;
};

}  // namespace Korvan::Business::Ads
