#pragma once
// The vendor's game-center sign-in: started from a start-up hook, it signs in after the player's
// consent and raises the dialog's SignIn on a successful login; a double press of the back key
// (within 1 s) opens the vendor's exit dialog, whose confirmation quits the application.
// The vendor's answers come on the platform's thread and are handled on the main thread.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/vendor/SDKAndroid.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {

class MiOauthInitializer final : public Engine::Behaviour {
public:
    static constexpr const char* c_ObjName = "KorvanMiOauth";
    static constexpr float cDoubleTapDuration = 1.0f;

    // Start-up hook (after the first scene has loaded): creates the "KorvanMiOauth" object.
    static void Lay();
    static void Init(MiOauthInitializer& initializer);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Asked once per frame: the back key went down a second time within 1 s of the first.
    bool IsDoubleTap();
    void OnUserConsent();
    // The vendor's answers (main thread).
    void FinishLoginProcess(int code, const std::shared_ptr<Vendor::MiAccountInfo>& account);
    void OnExit(int code);

private:
    int mTapCount = 0;
    float mFirstTapTime = 0;
    Engine::Subscriptions m_Subscriptions;
    std::shared_ptr<MiOauthInitializer*> m_Link;  // the callbacks' way back; reset when destroyed
    std::shared_ptr<Vendor::ILoginCallback> m_LoginCallback;
    std::shared_ptr<Vendor::IExitCallback> m_ExitCallback;
};

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
