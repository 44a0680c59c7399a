#include "ads/xiaomi/Banner.h"

#include "ads/xiaomi/AdSDK.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {

Banner::Banner(std::shared_ptr<BannerParam> bannerParam) : Internal::Banner(std::move(bannerParam)) {
    InitBannerPos(b_IsBannerPosInited);
}

void Banner::InitBannerPos(bool& isBannerPosInited) {
    isBannerPosInited = GetBannerPosition(CompatibleSolution::OnlyOnPortraitPhoneX, mIsTop);
}

bool Banner::GetBannerPosition(CompatibleSolution solution, bool& isTop) {
    isTop = Internal::Banner::BannerPosition() == Ads::BannerPosition::Top;
    // Whole-number division, as the vendor code does: 0 for every portrait screen.
    const int height = Engine::Screen::height();
    const int q = height > 0 ? Engine::Screen::width() / height : 0;
    switch (solution) {
        case CompatibleSolution::Unconditional: return true;
        case CompatibleSolution::OnlyOnPortraitPad: return static_cast<float>(q) > cMiPirtraitPadAspect;
        case CompatibleSolution::OnlyOnPortraitPhoneX: return static_cast<float>(q) <= cMiPortraitPhoneXAspect;
        case CompatibleSolution::None: return false;
    }
    return false;
}

bool Banner::Show() {
    Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass();
    if (!m_IsReady || !mimo) return false;
    mimo->ShowBanner();
    b_IsVisible = true;
    return true;
}

void Banner::Hide() {
    Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass();
    if (!mimo) return;
    b_IsVisible = false;
    mimo->HideBanner();
}

void Banner::Destroy() {
    m_IsReady = false;
    if (Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass()) mimo->DestroyBanner();
    // The proxy stays; a destroyed banner is never loaded again.
    m_BridgeSubscriptions.Clear();
}

Engine::Task<> Banner::Load() {
    if (!IsReady()) return Request();
    OnLoadSuccess(this);
    return Completed();
}

Engine::Task<> Banner::Request() {
    auto keepAlive = shared_from_this();
    // The base routine's one-frame wait, inlined: a task suspended on another task is not freed
    // when its world ends in between (the frame loop frees only the innermost), and this frame
    // holds the placement.
    co_await Engine::NextFrame{};
    if (b_IsRequesting) co_return;  // one request at a time
    if (!mCallbackBridge) {
        mCallbackBridge = std::make_shared<BannerCallbackBridge>(MainThreadChannel::Of(Engine::World::Current()));
        m_BridgeSubscriptions.Add(mCallbackBridge->AdLoadSuccess, this, &Banner::OnAdLoadSuccess);
        m_BridgeSubscriptions.Add(mCallbackBridge->AdLoadFailed, this, &Banner::OnAdLoadFailed);
        m_BridgeSubscriptions.Add(mCallbackBridge->AdOpening, this, &Banner::OnAdOpening);
        m_BridgeSubscriptions.Add(mCallbackBridge->AdClosed, this, &Banner::OnAdClosed);
        Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass();
        if (!IsBlankId(Id()) && mimo) mimo->InitBanner(Id(), mIsTop, mCallbackBridge);
    }
    Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass();
    if (mimo && b_IsBannerPosInited) {
        b_IsRequesting = true;
        mimo->LoadBanner();
    } else {
        OnLoadFailed(this);
    }
}

void Banner::OnAdLoadSuccess() {
    m_IsReady = true;
    OnLoadSuccess(this);
    // A banner that loads while it should not be seen is hidden at once.
    if (!b_IsVisible)
        if (Vendor::IMiMo* mimo = AdSDK::MiMoJavaClass()) mimo->HideBanner();
}

void Banner::OnAdLoadFailed() {
    m_IsReady = false;
    OnLoadFailed(this);
}

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
