#pragma once
// The callback interfaces of the platform-side ad bridge. The platform side calls these methods,
// without arguments, on whatever thread it runs; an implementation must hand the call over to
// the thread that owns its state. The platform side holds its callbacks by shared pointer, so a
// callback object it still calls is never freed under it.

namespace Korvan::Vendor {

class IAdSDKCallback {
public:
    virtual ~IAdSDKCallback() = default;
    virtual void OnInitSuccess() = 0;
    virtual void OnInitFailed() = 0;
};

// The five answers about one ad unit, shared by the banner, interstitial, app-open and reward units.
class IAdUnitCallback {
public:
    virtual ~IAdUnitCallback() = default;
    virtual void OnAdLoadSuccess() = 0;
    virtual void OnAdLoadFailed() = 0;
    virtual void OnAdOpening() = 0;
    virtual void OnAdClosed() = 0;
    virtual void OnAdFailedToShow() = 0;
};

class IBannerCallback : public IAdUnitCallback {};
class IInterstitialCallback : public IAdUnitCallback {};
class IAppOpenCallback : public IAdUnitCallback {};

class IRewardCallback : public IAdUnitCallback {
public:
    virtual void OnRewarded() = 0;
};

}  // namespace Korvan::Vendor
