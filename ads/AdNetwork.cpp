/*
 * Builds the objects of one configured network: Create() hands the network's name and the matching
 * unit record to one factory per object. A factory returns null for an unsupported network or a
 * missing record, so users of an AdNetwork must expect null members.
 */
#include "ads/AdNetwork.h"

#include "ads/xiaomi/XiaoMiAds.h"
#include "platform/engine/Screen.h"

namespace Korvan::Business::Ads::Internal {

std::optional<std::string_view> ToString(AdNetworkName name) {
    switch (name) {
        case AdNetworkName::None: return "None";
        case AdNetworkName::AdMob: return "AdMob";
        case AdNetworkName::EngineAds: return "EngineAds";
        case AdNetworkName::Tapjoy: return "Tapjoy";
        case AdNetworkName::AppLovin: return "AppLovin";
        case AdNetworkName::ironSouce: return "ironSouce";
        case AdNetworkName::AdColony: return "AdColony";
        case AdNetworkName::StartApp: return "StartApp";
        case AdNetworkName::Fyber: return "Fyber";
        case AdNetworkName::XiaoMi: return "XiaoMi";
    }
    // The switch has no default, so a number cast to the enumeration from outside its values, such
    // as 10, ends up here.
    return std::nullopt;
}

void AdNetwork::Create(const AdNetworkParam& p) {
    AdNetworkName = p.AdNetworkName;
    // A network named None keeps all its object pointers null. Before "::" the language looks only
    // for types and namespaces, so the member of the same name does not hide the enumeration here.
    if (AdNetworkName == AdNetworkName::None) return;
    // The SDK starts before any placement of its network exists.
    AdSDK = AdSDKFactory::Create(AdNetworkName, p.AdSdkParam, p);
    // The formats are decided independently: a configuration without a BannerParam leaves Banner
    // null, and the interstitial and the others are still created from their own records.
    Banner = BannerFactory::Create(AdNetworkName, p.BannerParam);
    Interstitial = InterstitialFactory::Create(AdNetworkName, p.InterstitialParam);
    AppOpen = AppOpenFactory::Create(AdNetworkName, p.AppOpenArgs);
    Reward = RewardFactory::Create(AdNetworkName, p.RewardParam);
}

std::shared_ptr<AdNetwork> AdNetworkFactory::Create(const AdNetworkParam& p) { return std::make_shared<AdNetwork>(p); }

std::shared_ptr<AdSDK> AdSDKFactory::Create(AdNetworkName name, const std::shared_ptr<AdSDKParam>& sdkParam,
                                            const AdNetworkParam&) {
    if (name != AdNetworkName::XiaoMi || !sdkParam) return nullptr;
    return std::make_shared<XiaoMi::AdSDK>(sdkParam);
}

std::shared_ptr<Banner> BannerFactory::Create(AdNetworkName name, const std::shared_ptr<BannerParam>& param) {
    if (name != AdNetworkName::XiaoMi || !param) return nullptr;
    return std::make_shared<XiaoMi::Banner>(param);
}

std::shared_ptr<Interstitial> InterstitialFactory::Create(AdNetworkName name,
                                                          const std::shared_ptr<InterstitialParam>& param) {
    if (name != AdNetworkName::XiaoMi || !param) return nullptr;
    return std::make_shared<XiaoMi::Interstitial>(param);
}

std::shared_ptr<Reward> RewardFactory::Create(AdNetworkName name, const std::shared_ptr<RewardParam>& param) {
    if (name != AdNetworkName::XiaoMi || !param) return nullptr;
    return std::make_shared<XiaoMi::Reward>(param);
}

std::shared_ptr<AppOpen> AppOpenFactory::Create(AdNetworkName name, const std::shared_ptr<AppOpenArgs>& args) {
    if (name != AdNetworkName::XiaoMi || !args) return nullptr;
    // The orientation is read once, when the network is built. Turning the device later neither
    // creates a missing app-open placement nor removes an existing one.
    const Engine::ScreenOrientation o = Engine::Screen::orientation();
    if (o != Engine::ScreenOrientation::LandscapeLeft && o != Engine::ScreenOrientation::LandscapeRight) return nullptr;
    return std::make_shared<XiaoMi::AppOpen>(args);
}

}  // namespace Korvan::Business::Ads::Internal
