/*
 * Looks up the vendor bridge, stores it in the current world and starts the SDK with callbacks
 * routed to the main thread. The stored handle is shared state: placements read it through
 * MiMoJavaClass, and a failed start empties it for all of them.
 */
#include "ads/xiaomi/AdSDK.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal::XiaoMi {
namespace {
struct MiMoHandle {
    std::shared_ptr<Vendor::IMiMo> bridge;
};
}  // namespace

// The pointer is owned by the world's handle and may be gone after a failure, so fetch it for each
// use instead of keeping it.
Vendor::IMiMo* AdSDK::MiMoJavaClass() {
    const MiMoHandle* handle = Engine::World::Current().FindContext<MiMoHandle>();
    return handle ? handle->bridge.get() : nullptr;
}

void AdSDK::SetMiMoJavaClass(std::shared_ptr<Vendor::IMiMo> handle) {
    Engine::World::Current().Context<MiMoHandle>().bridge = std::move(handle);
}

AdSDK::AdSDK(const std::shared_ptr<AdSDKParam>& sdkParam) : Internal::AdSDK(sdkParam ? sdkParam->Android : std::string()) {
    std::shared_ptr<Vendor::IMiMo> bridge = Vendor::MiMoClass::Find();
    if (!bridge) Engine::Debug::LogError("XiaoMi AdSDK: no MiMo ad bridge is installed in this world; every ad request will fail.");
    // Must come before InitSDK, which reads the bridge back through MiMoJavaClass.
    SetMiMoJavaClass(std::move(bridge));
    InitSDK();
}

AdSDK::~AdSDK() = default;

void AdSDK::InitSDK() {
    // Without an application id the SDK is not started, yet the handle stays for the placements.
    if (IsBlankId(Id())) return;
    mCallbackBridge = std::make_shared<AdSDKCallbackBridge>(MainThreadChannel::Of(Engine::World::Current()));
    m_Subscriptions.Add(mCallbackBridge->InitFailed, this, &AdSDK::OnInitFailed);
    if (Vendor::IMiMo* mimo = MiMoJavaClass()) mimo->InitAdSDK(Id(), mCallbackBridge, false);
}

void AdSDK::OnInitFailed() { SetMiMoJavaClass(nullptr); }

}  // namespace Korvan::Business::Ads::Internal::XiaoMi
