#pragma once
// Xiaomi's ad SDK on the system's side: it finds the bridge (the handle every placement of the
// world uses) and starts the SDK. An initialisation failure clears the handle, so from then on
// requests report load failures and shows return false.
#include <memory>

#include "ads/Ad.h"
#include "ads/AdParams.h"
#include "ads/xiaomi/CallbackBridges.h"
#include "platform/vendor/MiMo.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {

class AdSDK final : public Internal::AdSDK {
public:
    explicit AdSDK(const std::shared_ptr<AdSDKParam>& sdkParam);
    ~AdSDK() override;

    // The bridge of the current world; null until an SDK object is made, and after an
    // initialisation failure.
    static Vendor::IMiMo* MiMoJavaClass();
    static void SetMiMoJavaClass(std::shared_ptr<Vendor::IMiMo> handle);

private:
    void InitSDK();
    void OnInitFailed();

    std::shared_ptr<AdSDKCallbackBridge> mCallbackBridge;
    Engine::Subscriptions m_Subscriptions;
};

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
