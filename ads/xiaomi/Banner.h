#pragma once
// Xiaomi's banner: one unit, placed at the top or the bottom of the screen, requested only when
// the screen was taller than wide when the placement was made.
#include <memory>

#include "ads/Banner.h"
#include "ads/xiaomi/CallbackBridges.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {

class Banner final : public Internal::Banner {
public:
    enum class CompatibleSolution : int32_t { None = 0, Unconditional = 1, OnlyOnPortraitPad = 2, OnlyOnPortraitPhoneX = 3 };
    static constexpr float cMiPirtraitPadAspect = 0.749f;
    static constexpr float cMiPortraitPhoneXAspect = 0.47f;

    explicit Banner(std::shared_ptr<BannerParam> bannerParam);

    bool IsReady() const override { return m_IsReady; }
    bool Show() override;
    void Hide() override;
    void Destroy() override;
    Engine::Task<> Load() override;

    bool IsTop() const { return mIsTop; }
    // Whether the solution lets a banner be requested on this screen; `isTop` is the side.
    static bool GetBannerPosition(CompatibleSolution solution, bool& isTop);

protected:
    Engine::Task<> Request() override;
    void InitBannerPos(bool& isBannerPosInited) override;

private:
    void OnAdLoadSuccess();
    void OnAdLoadFailed();
    void OnAdOpening() { OnOpening(this); }
    void OnAdClosed() { OnClosed(this); }

    bool m_IsReady = false;
    std::shared_ptr<BannerCallbackBridge> mCallbackBridge;
    bool mIsTop = false;
    Engine::Subscriptions m_BridgeSubscriptions;
};

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
