#pragma once
// The configured ad networks and the objects made from one: its SDK and one placement per format.
// Only Xiaomi's network creates anything; its app-open placement exists only in landscape.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ads/AdParams.h"
#include "ads/Banner.h"
#include "ads/FullScreenAd.h"

namespace Korvan::Business::Ads {

namespace Internal {
// The value names are used as text in the remote order keys ("AdOrder_ironSouce").
enum class AdNetworkName : int32_t {
    None = 0,
    AdMob = 1,
    EngineAds = 2,
    Tapjoy = 3,
    AppLovin = 4,
    ironSouce = 5,
    AdColony = 6,
    StartApp = 7,
    Fyber = 8,
    XiaoMi = 9,
};
constexpr int32_t c_AdNetworkNameCount = 10;

// The name's text; nothing for a value outside the enumeration.
std::optional<std::string_view> ToString(AdNetworkName name);
}  // namespace Internal

// One configured network. Copies share the unit records, as the configuration's entries do; the
// scheduler writes the hub's handlers into them.
struct AdNetworkParam {
    Internal::AdNetworkName AdNetworkName = Internal::AdNetworkName::None;
    int32_t Order = 0;  // the place in the waterfall, lower first; written from the remote order
    std::shared_ptr<Internal::AdSDKParam> AdSdkParam;
    std::shared_ptr<Internal::AppOpenArgs> AppOpenArgs;
    std::shared_ptr<Internal::BannerParam> BannerParam;
    std::shared_ptr<Internal::InterstitialParam> InterstitialParam;
    std::shared_ptr<Internal::RewardParam> RewardParam;
};

namespace Internal {

class AdNetwork {
public:
    explicit AdNetwork(const AdNetworkParam& adNetworkParam) { Create(adNetworkParam); }

    Internal::AdNetworkName AdNetworkName = Internal::AdNetworkName::None;
    int32_t Order = 0;  // never assigned
    std::shared_ptr<Internal::AdSDK> AdSDK;
    std::shared_ptr<Internal::Banner> Banner;
    std::shared_ptr<Internal::Interstitial> Interstitial;
    std::shared_ptr<Internal::AppOpen> AppOpen;
    std::shared_ptr<Internal::Reward> Reward;

private:
    void Create(const AdNetworkParam& adNetworkParam);
};

class AdNetworkFactory {
public:
    static std::shared_ptr<AdNetwork> Create(const AdNetworkParam& adNetworkParam);
};
class AdSDKFactory {
public:
    static std::shared_ptr<AdSDK> Create(AdNetworkName adNetworkName, const std::shared_ptr<AdSDKParam>& sdkParam,
                                         const AdNetworkParam& adNetworkParam);
    static std::shared_ptr<AdSDK> CreateAdColonySDK(const std::shared_ptr<AdSDKParam>&, const AdNetworkParam&) {
        return nullptr;
    }
};
class BannerFactory {
public:
    static std::shared_ptr<Banner> Create(AdNetworkName adNetworkName, const std::shared_ptr<BannerParam>& param);
};
class InterstitialFactory {
public:
    static std::shared_ptr<Interstitial> Create(AdNetworkName adNetworkName,
                                                const std::shared_ptr<InterstitialParam>& iParam);
};
class RewardFactory {
public:
    static std::shared_ptr<Reward> Create(AdNetworkName adNetworkName, const std::shared_ptr<RewardParam>& iParam);
};
class AppOpenFactory {
public:
    // Null in portrait: app-open ads exist only while the screen is landscape.
    static std::shared_ptr<AppOpen> Create(AdNetworkName adNetworkName, const std::shared_ptr<AppOpenArgs>& args);
};

}  // namespace Internal
}  // namespace Korvan::Business::Ads
