#pragma once
// The system's side of the vendor bridge's callbacks. The platform side calls these on its own
// thread; each call is handed to the main thread and, at the start of the next frame, raises the
// proxy's event of the same name (without "On"). The handed-over call holds the proxy weakly, so
// a proxy that was dropped meanwhile is skipped, and the channel, so a world that went is too.
#include <memory>

#include "ads/MainThreadChannel.h"
#include "platform/engine/Event.h"
#include "platform/vendor/AdCallbacks.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {

// Posts "raise `event` of the proxy" to the main thread.
template <class Proxy>
void DeliverOnMainThread(Proxy& proxy, MainThreadChannel& channel, Engine::Event<> Proxy::*event) {
    std::weak_ptr<Proxy> weak = proxy.weak_from_this();
    channel.Post([weak = std::move(weak), event] {
        std::shared_ptr<Proxy> alive = weak.lock();
        if (!alive) return;
        Engine::Event<>& e = (*alive).*event;
        if (e.HasSubscribers()) e.Invoke();
    });
}

class AdSDKCallbackBridge final : public Vendor::IAdSDKCallback,
                                  public std::enable_shared_from_this<AdSDKCallbackBridge> {
public:
    explicit AdSDKCallbackBridge(std::shared_ptr<MainThreadChannel> channel) : m_Channel(std::move(channel)) {}

    Engine::Event<> InitFailed;
    Engine::Event<> InitSuccess;

    void OnInitSuccess() override { DeliverOnMainThread(*this, *m_Channel, &AdSDKCallbackBridge::InitSuccess); }
    void OnInitFailed() override { DeliverOnMainThread(*this, *m_Channel, &AdSDKCallbackBridge::InitFailed); }

private:
    std::shared_ptr<MainThreadChannel> m_Channel;
};

// The five unit callbacks, for the interface of one format.
template <class Interface, class Self>
class AdUnitCallbackBridge : public Interface, public std::enable_shared_from_this<Self> {
public:
    explicit AdUnitCallbackBridge(std::shared_ptr<MainThreadChannel> channel) : m_Channel(std::move(channel)) {}

    Engine::Event<> AdClosed;
    Engine::Event<> AdFailedToShow;
    Engine::Event<> AdLoadFailed;
    Engine::Event<> AdLoadSuccess;
    Engine::Event<> AdOpening;

    void OnAdLoadSuccess() override { Deliver(&AdUnitCallbackBridge::AdLoadSuccess); }
    void OnAdLoadFailed() override { Deliver(&AdUnitCallbackBridge::AdLoadFailed); }
    void OnAdOpening() override { Deliver(&AdUnitCallbackBridge::AdOpening); }
    void OnAdClosed() override { Deliver(&AdUnitCallbackBridge::AdClosed); }
    void OnAdFailedToShow() override { Deliver(&AdUnitCallbackBridge::AdFailedToShow); }

protected:
    void Deliver(Engine::Event<> AdUnitCallbackBridge::*event) {
        std::weak_ptr<Self> weak = this->weak_from_this();
        m_Channel->Post([weak = std::move(weak), event] {
            std::shared_ptr<Self> alive = weak.lock();
            if (!alive) return;
            Engine::Event<>& e = static_cast<AdUnitCallbackBridge&>(*alive).*event;
            if (e.HasSubscribers()) e.Invoke();
        });
    }
    void DeliverOwn(Engine::Event<> Self::*event) {
        DeliverOnMainThread(static_cast<Self&>(*this), *m_Channel, event);
    }

    std::shared_ptr<MainThreadChannel> m_Channel;
};

class BannerCallbackBridge final : public AdUnitCallbackBridge<Vendor::IBannerCallback, BannerCallbackBridge> {
public:
    using AdUnitCallbackBridge::AdUnitCallbackBridge;
};

class InterstitialCallbackBridge final
    : public AdUnitCallbackBridge<Vendor::IInterstitialCallback, InterstitialCallbackBridge> {
public:
    using AdUnitCallbackBridge::AdUnitCallbackBridge;
};

class AppOpenCallbackBridge final : public AdUnitCallbackBridge<Vendor::IAppOpenCallback, AppOpenCallbackBridge> {
public:
    using AdUnitCallbackBridge::AdUnitCallbackBridge;
};

class RewardCallbackBridge final : public AdUnitCallbackBridge<Vendor::IRewardCallback, RewardCallbackBridge> {
public:
    using AdUnitCallbackBridge::AdUnitCallbackBridge;

    Engine::Event<> Rewarded;

    void OnRewarded() override { DeliverOwn(&RewardCallbackBridge::Rewarded); }
};

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
