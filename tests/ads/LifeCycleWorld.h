#pragma once
// An ads world with the whole life cycle: a scripted privacy dialog and game-center wrapper, the
// "Main" scene's ads canvas with its banner stop on a valid canvas, and the sign-in object.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsCanvas.h"
#include "ads/UIBannerStop.h"
#include "ads/xiaomi/MiOauthInitializer.h"
#include "essential/GameStateInfo.h"
#include "platform/engine/Entity.h"
#include "platform/render/Canvas.h"
#include "platform/vendor/Privacy.h"
#include "platform/vendor/SDKAndroid.h"
#include "tests/ads/AdsWorld.h"

namespace Korvan::Testing {

// Answers ShowDialog at once with the scripted answer (none: the player has not answered yet).
class ScriptedPrivacy final : public Vendor::IPrivacy {
public:
    std::optional<bool> answer = true;
    int dialogs = 0;
    void ShowDialog(std::shared_ptr<Vendor::IPrivacyCallback> callback) override {
        ++dialogs;
        if (!callback || !answer) return;
        *answer ? callback->OnUserConsent() : callback->OnUserNotConsent();
    }
    bool IsUserConsent() override { return answer.value_or(false); }
};

// Records the wrapper's calls; a login answers at once with `loginCode`; the exit dialog waits
// for the test.
class ScriptedSDK final : public Vendor::ISDKAndroid {
public:
    int loginCode = 0;
    std::vector<std::string> calls;
    std::shared_ptr<Vendor::IExitCallback> exitCallback;

    void Init() override { calls.push_back("Init"); }
    void OnUserAgreed() override { calls.push_back("OnUserAgreed"); }
    void OnStartLogin(std::shared_ptr<Vendor::ILoginCallback> callback) override {
        calls.push_back("OnStartLogin");
        std::map<std::string, std::string> record{{"uid", "42"}, {"sessionId", "secret"}, {"nikename", "Ann"}};
        callback->FinishLoginProcess(loginCode, Vendor::MiAccountInfo::parse(&record));
    }
    void OnAppExit(std::shared_ptr<Vendor::IExitCallback> callback) override {
        calls.push_back("OnAppExit");
        exitCallback = std::move(callback);
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
};

class LifeCycleWorld : public AdsWorld {
protected:
    LifeCycleWorld() {
        Vendor::PrivacyClass::Install(privacy);
        Vendor::SDKAndroid::Install(sdk);
    }

    // Builds the canvas, the stop (at `stopY` pixels) and the ads canvas, then the sign-in
    // object, as the start-up hook does; steps until the canvas has started and the answers of
    // the platform side have come back.
    void StartLifeCycle(float stopY = 100.0f) {
        using namespace Engine;
        Entity* canvasEntity = Entity::Create("AdsUi");
        canvasEntity->AddComponent<Canvas>();
        auto* scaler = canvasEntity->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1000.0f, 1000.0f});
        Entity* stopEntity = Entity::Create("BannerStop", &canvasEntity->GetTransform());
        stopEntity->GetTransform().SetPosition({0, stopY, 0});
        stop = stopEntity->AddComponent<Business::Ads::UIBannerStop>();
        stop->AdNetworkParams = {Network()};
        canvas = canvasEntity->AddComponent<Business::Ads::AdsCanvas>();
        canvas->UIBannerStop = stop;
        Business::Ads::Internal::XiaoMi::MiOauthInitializer::Lay();
        Step(3);
    }

    void Raise(Essential::GameState state) { Essential::GameStateInfo::Singleton().Update(state); }

    std::shared_ptr<ScriptedPrivacy> privacy = std::make_shared<ScriptedPrivacy>();
    std::shared_ptr<ScriptedSDK> sdk = std::make_shared<ScriptedSDK>();
    Engine::Ref<Business::Ads::UIBannerStop> stop;
    Engine::Ref<Business::Ads::AdsCanvas> canvas;
};

}  // namespace Korvan::Testing
