#pragma once
// Xiaomi's interstitial, rewarded and app-open placements. They share one request routine and
// differ in what a close or a failure to show does:
//   - interstitial: not ready, "DestroyInterstitial" (the platform ad is released), then the event;
//   - reward: a close makes it not ready; a failure to show leaves it ready (its ad is kept);
//   - app-open: not ready on a close or a failure to show.
// A placement that is not ready after a failure to show is reloaded by its loader, so a released
// platform ad is never shown again.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/FullScreenAd.h"
#include "ads/xiaomi/AdSDK.h"
#include "ads/xiaomi/CallbackBridges.h"
#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {

struct InterstitialWire {
    using Proxy = InterstitialCallbackBridge;
    static constexpr bool c_ReleaseOnCloseOrFailure = true;
    static constexpr bool c_ReadyAfterFailedShow = false;
    static void Init(Vendor::IMiMo& m, const std::string& id, std::shared_ptr<Proxy> cb) { m.InitInterstitial(id, std::move(cb)); }
    static void Load(Vendor::IMiMo& m) { m.LoadInterstitial(); }
    static void Show(Vendor::IMiMo& m) { m.ShowInterstitial(); }
    static void Destroy(Vendor::IMiMo& m) { m.DestroyInterstitial(); }
};
struct RewardWire {
    using Proxy = RewardCallbackBridge;
    static constexpr bool c_ReleaseOnCloseOrFailure = false;
    static constexpr bool c_ReadyAfterFailedShow = true;
    static void Init(Vendor::IMiMo& m, const std::string& id, std::shared_ptr<Proxy> cb) { m.InitReward(id, std::move(cb)); }
    static void Load(Vendor::IMiMo& m) { m.LoadReward(); }
    static void Show(Vendor::IMiMo& m) { m.ShowReward(); }
    static void Destroy(Vendor::IMiMo& m) { m.DestroyReward(); }
};
struct AppOpenWire {
    using Proxy = AppOpenCallbackBridge;
    static constexpr bool c_ReleaseOnCloseOrFailure = false;
    static constexpr bool c_ReadyAfterFailedShow = false;
    static void Init(Vendor::IMiMo& m, const std::string& id, std::shared_ptr<Proxy> cb) { m.InitAppOpen(id, std::move(cb)); }
    static void Load(Vendor::IMiMo& m) { m.LoadAppOpen(); }
    static void Show(Vendor::IMiMo& m) { m.ShowAppOpen(); }
    static void Destroy(Vendor::IMiMo& m) { m.DestroyAppOpen(); }
};

template <class Base, class Wire>
class VendorFullScreenAd : public Base {
public:
    using Proxy = typename Wire::Proxy;

    bool IsReady() const override { return m_IsReady; }

    bool Show() override {
        Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass();
        if (!m_IsReady || !mimo) return false;
        Wire::Show(*mimo);
        return true;
    }

    // Only with a proxy: stop listening, release the platform ad, drop the proxy (a later
    // request makes a new one and initialises the unit again). The ready flag is left alone.
    void Destroy() override {
        if (!mCallbackBridge) return;
        m_BridgeSubscriptions.Clear();
        if (Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass()) Wire::Destroy(*mimo);
        mCallbackBridge.reset();
    }

    Engine::Task<> Load() override {
        if (!IsReady()) return Request();
        this->OnLoadSuccess(this);
        return AdPlacement::Completed();
    }

    const std::shared_ptr<Proxy>& CallbackBridge() const { return mCallbackBridge; }

protected:
    using Base::Base;

    Engine::Task<> Request() override {
        auto keepAlive = this->shared_from_this();
        // The base routine's one-frame wait, inlined: a task suspended on another task is not freed
        // when its world ends in between (the frame loop frees only the innermost), and this frame
        // holds the placement.
        co_await Engine::NextFrame{};
        if (this->b_IsRequesting) co_return;  // one request at a time
        if (!mCallbackBridge) {
            mCallbackBridge = std::make_shared<Proxy>(MainThreadChannel::Of(Engine::World::Current()));
            m_BridgeSubscriptions.Add(mCallbackBridge->AdLoadSuccess, this, &VendorFullScreenAd::OnAdLoadSuccess);
            m_BridgeSubscriptions.Add(mCallbackBridge->AdLoadFailed, this, &VendorFullScreenAd::OnAdLoadFailed);
            m_BridgeSubscriptions.Add(mCallbackBridge->AdOpening, this, &VendorFullScreenAd::OnAdOpening);
            m_BridgeSubscriptions.Add(mCallbackBridge->AdClosed, this, &VendorFullScreenAd::OnAdClosed);
            m_BridgeSubscriptions.Add(mCallbackBridge->AdFailedToShow, this, &VendorFullScreenAd::OnAdFailedToShow);
            SubscribeMore(*mCallbackBridge, m_BridgeSubscriptions);
            Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass();
            if (!IsBlankId(this->Id()) && mimo) Wire::Init(*mimo, this->Id(), mCallbackBridge);
        }
        if (Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass()) {
            this->b_IsRequesting = true;
            Wire::Load(*mimo);
        } else {
            this->OnLoadFailed(this);
        }
    }

    // Further callbacks of the format (the reward's).
    virtual void SubscribeMore(Proxy&, Engine::Subscriptions&) {}

private:
    void OnAdLoadSuccess() {
        m_IsReady = true;
        this->OnLoadSuccess(this);
    }
    void OnAdLoadFailed() {
        m_IsReady = false;
        this->OnLoadFailed(this);
    }
    void OnAdOpening() { this->OnOpening(this); }
    void OnAdClosed() {
        m_IsReady = false;
        ReleasePlatformAd();
        this->OnClosed(this);
    }
    void OnAdFailedToShow() {
        if (!Wire::c_ReadyAfterFailedShow) m_IsReady = false;
        ReleasePlatformAd();
        this->OnFailedToPresent();
    }
    void ReleasePlatformAd() {
        if constexpr (Wire::c_ReleaseOnCloseOrFailure)
            if (Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass()) Wire::Destroy(*mimo);
    }

    bool m_IsReady = false;
    std::shared_ptr<Proxy> mCallbackBridge;
    Engine::Subscriptions m_BridgeSubscriptions;
};

class Interstitial final : public VendorFullScreenAd<Internal::Interstitial, InterstitialWire> {
public:
    explicit Interstitial(const std::shared_ptr<InterstitialParam>& param) : VendorFullScreenAd(param) {}
};

class Reward final : public VendorFullScreenAd<Internal::Reward, RewardWire> {
public:
    explicit Reward(const std::shared_ptr<RewardParam>& param) : VendorFullScreenAd(param) {}
    // The amount is always 1, whatever the ad's configured reward.
    static constexpr uint32_t c_RewardAmount = 1;

protected:
    void SubscribeMore(RewardCallbackBridge& proxy, Engine::Subscriptions& subscriptions) override {
        subscriptions.Add(proxy.Rewarded, this, &Reward::OnAdRewarded);
    }

private:
    void OnAdRewarded() { OnRewarded(c_RewardAmount); }
};

class AppOpen final : public VendorFullScreenAd<Internal::AppOpen, AppOpenWire> {
public:
    explicit AppOpen(std::shared_ptr<AppOpenArgs> args) : VendorFullScreenAd(std::move(args)) {}
};

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
