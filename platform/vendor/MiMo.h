#pragma once
// The wire to the platform-side ad bridge: the calls the system makes on the bridge's class
// `MiMo`, and where a world finds the bridge it talks to.
//
// Every call comes from the main thread and returns at once; answers come back later through the
// callback interfaces (AdCallbacks.h), on the platform side's thread. Only the Init calls name a
// unit; every later call of a format refers to the unit and callback of that format's last Init.
#include <memory>
#include <string>

#include "platform/vendor/AdCallbacks.h"

namespace Korvan::Vendor {

class IMiMo {
public:
    virtual ~IMiMo() = default;

    // `flag` is always false from the system; its meaning is the platform side's.
    virtual void InitAdSDK(const std::string& appId, std::shared_ptr<IAdSDKCallback> callback, bool flag) = 0;

    virtual void InitBanner(const std::string& unitId, bool top, std::shared_ptr<IBannerCallback> callback) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void InitInterstitial(const std::string& unitId, std::shared_ptr<IInterstitialCallback> callback) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void DestroyInterstitial() = 0;

    virtual void InitReward(const std::string& unitId, std::shared_ptr<IRewardCallback> callback) = 0;
    virtual void LoadReward() = 0;
    virtual void ShowReward() = 0;
    virtual void DestroyReward() = 0;

    virtual void InitAppOpen(const std::string& unitId, std::shared_ptr<IAppOpenCallback> callback) = 0;
    virtual void LoadAppOpen() = 0;
    virtual void ShowAppOpen() = 0;
    virtual void DestroyAppOpen() = 0;
};

// The bridge installed in the current world (the app installs the simulated one, tests a
// recording one). Main thread only.
class MiMoClass {
public:
    static void Install(std::shared_ptr<IMiMo> bridge);
    // Null when none is installed.
    static std::shared_ptr<IMiMo> Find();
};

}  // namespace Korvan::Vendor
