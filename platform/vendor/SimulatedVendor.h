#pragma once
// The simulated platform side: the ad bridge `MiMo`, the consent dialog `Privacy` and the
// game-center wrapper `SDKAndroid`, run on a thread of their own as a real platform side is.
//
// Calls arrive from the main thread and are queued; the platform thread answers them by the
// options (fill rate, load latency, failures to show, init and sign-in failures, offline), with a
// generator seeded from the run's seed. Its clock is the game's real (unscaled) time, so an ad's
// countdown runs while the game is paused under it; the clock is handed over once per frame by
// AdvanceTo, and the platform thread works only while AdvanceTo waits for it: everything due is
// done before it returns, so a run with the same seed gets the same answers in the same frames.
//
// What a player does with the screens (the consent and exit dialogs, a full-screen ad and its
// close button) is asked through Screen() and answered through the viewer calls.
//
// The contract the system relies on: exactly one load answer per Load (a load the network never
// answers fails after c_LoadTimeout), OnAdOpening / OnAdClosed around a shown ad, OnRewarded
// before a rewarded ad closes, OnAdFailedToShow for a show without a loaded ad, a Load accepted
// after a Destroy without a new Init.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/vendor/MiMo.h"
#include "platform/vendor/Privacy.h"
#include "platform/vendor/SDKAndroid.h"
#include "platform/vendor/WireLog.h"

namespace Korvan::Vendor {

struct SimulatedVendorOptions {
    double fillRate = 0.9;          // share of loads answered with an ad
    double latencyMin = 0.5;        // seconds until a load is answered
    double latencyMax = 2.0;
    double showFailRate = 0.0;      // share of shows of a loaded ad that fail
    double silentRate = 0.0;        // share of loads the network never answers (they time out)
    bool initFails = false;
    bool signInFails = false;
    bool offline = false;           // every load fails: there is no network
    uint32_t seed = 1;
    double fullScreenSeconds = 5.0; // how long a full-screen ad runs before it can be closed
    std::optional<bool> storedConsent;  // the player's answer from an earlier start
};

enum class VendorFormat { Banner, Interstitial, Reward, AppOpen };
const char* ToString(VendorFormat format);

// What the platform side has on the screen.
struct VendorScreen {
    bool consentDialog = false;
    bool exitDialog = false;
    struct FullScreenAd {
        VendorFormat format = VendorFormat::Interstitial;
        std::string unitId;
        double shownAt = 0;    // on the vendor's clock
        double duration = 0;
    };
    std::optional<FullScreenAd> fullScreen;
    struct Banner {
        std::string unitId;
        bool top = false;
    };
    std::optional<Banner> banner;
};

class SimulatedVendor final : public IMiMo, public IPrivacy, public ISDKAndroid,
                              public std::enable_shared_from_this<SimulatedVendor> {
public:
    static constexpr double c_LoadTimeout = 8.0;
    static constexpr double c_ShowDelay = 0.1;
    static constexpr int c_LoginFailed = -102;

    explicit SimulatedVendor(SimulatedVendorOptions options, std::shared_ptr<WireLog> log = std::make_shared<WireLog>());
    ~SimulatedVendor() override;
    SimulatedVendor(const SimulatedVendor&) = delete;
    SimulatedVendor& operator=(const SimulatedVendor&) = delete;

    // Main thread, once per frame: the clock (real seconds) and the game time for the log.
    // Returns once every answer due by `clock` has been made.
    void AdvanceTo(double clock, double gameTime);
    double Clock() const;

    VendorScreen Screen() const;
    // Rises with every change of Screen(), so a viewer reads it only when it changed.
    uint64_t ScreenVersion() const { return m_ScreenVersion.load(std::memory_order_acquire); }
    WireLog& Log() { return *m_Log; }
    const SimulatedVendorOptions& Options() const { return m_Options; }

    // The viewer (main thread): the player's answers.
    void AnswerConsent(bool consent);
    void AnswerExit(bool confirm);
    void CloseFullScreenAd();

    // IMiMo
    void InitAdSDK(const std::string& appId, std::shared_ptr<IAdSDKCallback> callback, bool flag) override;
    void InitBanner(const std::string& unitId, bool top, std::shared_ptr<IBannerCallback> callback) override;
    void LoadBanner() override { Load(VendorFormat::Banner); }
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override { Destroy(VendorFormat::Banner); }
    void InitInterstitial(const std::string& unitId, std::shared_ptr<IInterstitialCallback> callback) override;
    void LoadInterstitial() override { Load(VendorFormat::Interstitial); }
    void ShowInterstitial() override { Show(VendorFormat::Interstitial); }
    void DestroyInterstitial() override { Destroy(VendorFormat::Interstitial); }
    void InitReward(const std::string& unitId, std::shared_ptr<IRewardCallback> callback) override;
    void LoadReward() override { Load(VendorFormat::Reward); }
    void ShowReward() override { Show(VendorFormat::Reward); }
    void DestroyReward() override { Destroy(VendorFormat::Reward); }
    void InitAppOpen(const std::string& unitId, std::shared_ptr<IAppOpenCallback> callback) override;
    void LoadAppOpen() override { Load(VendorFormat::AppOpen); }
    void ShowAppOpen() override { Show(VendorFormat::AppOpen); }
    void DestroyAppOpen() override { Destroy(VendorFormat::AppOpen); }

    // IPrivacy
    void ShowDialog(std::shared_ptr<IPrivacyCallback> callback) override;
    bool IsUserConsent() override;

    // ISDKAndroid
    void Init() override;
    void OnUserAgreed() override;
    void OnStartLogin(std::shared_ptr<ILoginCallback> callback) override;
    void OnAppExit(std::shared_ptr<IExitCallback> callback) override;

private:
    struct Unit {
        std::string unitId;
        std::shared_ptr<IAdUnitCallback> callback;
        std::shared_ptr<IRewardCallback> reward;  // the reward unit's callback
        bool top = false;
        bool loaded = false;
    };
    struct Task {
        double at;
        uint64_t order;
        std::function<void()> run;
        bool operator>(const Task& o) const { return at != o.at ? at > o.at : order > o.order; }
    };

    // Main thread: logs the call and queues `run` on the platform thread now.
    void Call(const char* name, std::optional<VendorFormat> format, nlohmann::json args, std::function<void()> run);
    // Any thread, lock held: runs `run` on the platform thread `delay` seconds from now.
    void AtLocked(double delay, std::function<void()> run);
    void At(double delay, std::function<void()> run);
    // Platform thread: logs the callback, then `deliver` makes it.
    void Callback(const char* name, std::optional<VendorFormat> format, nlohmann::json args, const std::function<void()>& deliver);
    void UnitCallback(VendorFormat format, const char* name);

    void InitUnit(VendorFormat format, const std::string& unitId, std::shared_ptr<IAdUnitCallback> callback, bool top,
                  nlohmann::json args);
    void Load(VendorFormat format);
    void Show(VendorFormat format);
    void Destroy(VendorFormat format);
    void Loop();
    bool DueLocked() const { return !m_Tasks.empty() && m_Tasks.top().at <= m_Clock; }
    double Roll();          // platform thread
    double LatencyRoll();   // platform thread

    const SimulatedVendorOptions m_Options;
    std::shared_ptr<WireLog> m_Log;
    std::mt19937 m_Random;  // platform thread only

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;  // the platform thread: a task is due, or stop
    std::condition_variable m_Idle;  // AdvanceTo: nothing due, nothing running
    std::priority_queue<Task, std::vector<Task>, std::greater<>> m_Tasks;
    uint64_t m_Order = 0;
    double m_Clock = 0;
    double m_GameTime = 0;
    bool m_Busy = false;
    // The platform thread works only inside AdvanceTo, so what it answers lands in the same
    // frames on every run with the same seed.
    bool m_Advancing = false;
    bool m_Stop = false;

    // Platform state, under m_Mutex.
    Unit m_Units[4];
    std::shared_ptr<IPrivacyCallback> m_PrivacyCallback;
    std::shared_ptr<IExitCallback> m_ExitCallback;
    std::optional<bool> m_Consent;
    VendorScreen m_Screen;
    std::atomic<uint64_t> m_ScreenVersion{0};

    std::thread m_Thread;  // last: starts when everything above exists
};

}  // namespace Korvan::Vendor
