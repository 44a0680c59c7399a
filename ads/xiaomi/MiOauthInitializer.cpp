/*
 * Connects the vendor's sign-in and exit dialog to the game through one persistent object. Consent
 * starts the login, and Update watches the back key and asks the vendor to exit. Both requests
 * carry callbacks made in Awake; the answers are posted to the main thread and find the
 * initializer through a shared link, which OnDestroy cuts.
 */
#include "ads/xiaomi/MiOauthInitializer.h"

#include "ads/AndroidPrivacyDialog.h"
#include "ads/MainThreadChannel.h"
#include "platform/engine/Application.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Time.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {

namespace {
// The vendor's callbacks: handed to the main thread, where they reach the initializer if it
// still lives (the link is reset when it is destroyed, on the main thread, and read only there).
// The account record is passed on and never logged.
class VendorCallbacks final : public Vendor::ILoginCallback, public Vendor::IExitCallback {
public:
    using Link = std::shared_ptr<MiOauthInitializer*>;
    VendorCallbacks(std::shared_ptr<MainThreadChannel> channel, const Link& link) : m_Channel(std::move(channel)), m_Link(link) {}

    void FinishLoginProcess(int code, std::shared_ptr<Vendor::MiAccountInfo> account) override {
        m_Channel->Post([link = m_Link, code, account = std::move(account)] {
            if (Link target = link.lock()) (*target)->FinishLoginProcess(code, account);
        });
    }
    void OnExit(int code) override {
        m_Channel->Post([link = m_Link, code] {
            if (Link target = link.lock()) (*target)->OnExit(code);
        });
    }

private:
    std::shared_ptr<MainThreadChannel> m_Channel;
    // Weak, so that the initializer's m_Link is the only lasting owner; resetting that one makes
    // answers that arrive later do nothing.
    std::weak_ptr<MiOauthInitializer*> m_Link;
};
}  // namespace

void MiOauthInitializer::Lay() {
    Engine::Entity* e = Engine::Entity::Create(c_ObjName);
    Init(*e->AddComponent<MiOauthInitializer>());
}

void MiOauthInitializer::Init(MiOauthInitializer& initializer) {
    if (auto sdk = Vendor::SDKAndroid::Instance()) sdk->Init();
    initializer.m_Subscriptions.Add(AndroidPrivacyDialog::Singleton().UserConsent, &initializer, &MiOauthInitializer::OnUserConsent);
}

void MiOauthInitializer::Awake() {
    GetWorld().DontDestroyOnLoad(GetEntity());
    m_Link = std::make_shared<MiOauthInitializer*>(this);
    // One object serves both interfaces; it must exist before consent or a double press hands it
    // to the vendor.
    auto callbacks = std::make_shared<VendorCallbacks>(MainThreadChannel::Of(GetWorld()), m_Link);
    m_LoginCallback = callbacks;
    m_ExitCallback = callbacks;
}

void MiOauthInitializer::Start() { mTapCount = 0; }

void MiOauthInitializer::OnDestroy() { m_Link.reset(); }

void MiOauthInitializer::Update() {
    if (!IsDoubleTap()) return;
    if (auto sdk = Vendor::SDKAndroid::Instance()) sdk->OnAppExit(m_ExitCallback);
}

// Presses at 10.0 and 10.6 s make a double tap: the first stores its time and sets the count to 1,
// the second is 0.6 s later and resets the count, so a third press starts a new pair.
bool MiOauthInitializer::IsDoubleTap() {
    const float now = Engine::Time::time();
    bool doubleTap = false;
    if (Engine::BackKey::GetDown()) {
        const int before = mTapCount++;
        if (before == 0) {
            mFirstTapTime = now;
        } else if (before == 1) {
            doubleTap = now - mFirstTapTime <= cDoubleTapDuration;
            mTapCount = 0;
        } else {
            mTapCount = 0;
        }
    }
    // Runs on frames without a press too, so a lone tap expires. After a press at 10.0 s, one at
    // 11.5 s counts as a new first tap rather than a late second one.
    if (now - mFirstTapTime > cDoubleTapDuration) mTapCount = 0;
    return doubleTap;
}

void MiOauthInitializer::OnUserConsent() {
    auto sdk = Vendor::SDKAndroid::Instance();
    if (!sdk) return;
    sdk->OnUserAgreed();
    sdk->OnStartLogin(m_LoginCallback);
}

void MiOauthInitializer::FinishLoginProcess(int code, const std::shared_ptr<Vendor::MiAccountInfo>& /*account*/) {
    // A code other than 0 raises no sign-in and starts no retry here.
    if (code == 0) AndroidPrivacyDialog::Singleton().OnSignIn();
}

void MiOauthInitializer::OnExit(int code) {
    if (code == Vendor::c_ExitConfirmed) Engine::Application::Quit();
}

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
