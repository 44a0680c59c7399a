#pragma once
// A bridge for tests: records every call with its arguments, in order, and answers by script.
// A script step runs right after the call it is bound to; tests fire any other callback through
// the callbacks the system handed over. Thread-safe: tests may fire from several threads.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vendor/MiMo.h"

namespace Korvan::Vendor {

struct WireCall {
    std::string name;               // "InitBanner", "LoadBanner", ...
    std::vector<std::string> args;  // texts of the arguments; a callback is "callback" or "null"
    std::thread::id thread;         // the thread that made the call
};

class RecordingMiMo final : public IMiMo {
public:
    using Step = std::function<void(RecordingMiMo&)>;

    // Runs `step` after every call named `call` (replacing an earlier step for it).
    void On(const std::string& call, Step step);
    // Shortcuts for the usual answers to a Load call of a format ("Banner", "Interstitial",
    // "Reward", "AppOpen").
    void AnswerLoads(const std::string& format, bool success);
    void AnswerShows(const std::string& format, bool opens);

    std::vector<WireCall> Calls() const;
    std::vector<std::string> Names() const;
    int Count(const std::string& call) const;
    void ClearCalls();

    // The callback of the format's last Init call (null before one).
    std::shared_ptr<IAdSDKCallback> SdkCallback() const;
    std::shared_ptr<IAdUnitCallback> UnitCallback(const std::string& format) const;
    std::shared_ptr<IRewardCallback> RewardCallback() const;

    void InitAdSDK(const std::string& appId, std::shared_ptr<IAdSDKCallback> callback, bool flag) override;
    void InitBanner(const std::string& unitId, bool top, std::shared_ptr<IBannerCallback> callback) override;
    void LoadBanner() override { Record("LoadBanner", {}); }
    void ShowBanner() override { Record("ShowBanner", {}); }
    void HideBanner() override { Record("HideBanner", {}); }
    void DestroyBanner() override { Record("DestroyBanner", {}); }
    void InitInterstitial(const std::string& unitId, std::shared_ptr<IInterstitialCallback> callback) override;
    void LoadInterstitial() override { Record("LoadInterstitial", {}); }
    void ShowInterstitial() override { Record("ShowInterstitial", {}); }
    void DestroyInterstitial() override { Record("DestroyInterstitial", {}); }
    void InitReward(const std::string& unitId, std::shared_ptr<IRewardCallback> callback) override;
    void LoadReward() override { Record("LoadReward", {}); }
    void ShowReward() override { Record("ShowReward", {}); }
    void DestroyReward() override { Record("DestroyReward", {}); }
    void InitAppOpen(const std::string& unitId, std::shared_ptr<IAppOpenCallback> callback) override;
    void LoadAppOpen() override { Record("LoadAppOpen", {}); }
    void ShowAppOpen() override { Record("ShowAppOpen", {}); }
    void DestroyAppOpen() override { Record("DestroyAppOpen", {}); }

private:
    void Record(const std::string& name, std::vector<std::string> args);

    mutable std::mutex m_Mutex;
    std::vector<WireCall> m_Calls;
    std::map<std::string, Step> m_Script;
    std::shared_ptr<IAdSDKCallback> m_Sdk;
    std::map<std::string, std::shared_ptr<IAdUnitCallback>> m_Units;
    std::shared_ptr<IRewardCallback> m_Reward;
};

}  // namespace Korvan::Vendor
