#pragma once
// The ad configuration of the game (the banner stop's network list and test flag), read from
// content/ads/ad_config.json and validated: a bad file is refused with the file, the JSON path of
// the field and what was expected, and the game then plays without ads.
//
//   { "isTesting": bool,
//     "networks": [ { "name": "XiaoMi",                     // an ad network's name
//                     "appId": { "android": "...", "ios": "..." },
//                     "units": { "banner": {...}, "interstitial": {...}, "reward": {...},
//                                "appOpen": {...} } } ] }   // each unit: { "android", "ios"? }
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ads/AdNetwork.h"

namespace Korvan::Content {

struct AdConfiguration {
    bool IsTesting = false;
    std::vector<Business::Ads::AdNetworkParam> AdNetworkParams;
};

struct AdConfigurationError {
    std::string message;
};

using AdConfigurationResult = std::variant<AdConfiguration, AdConfigurationError>;

std::filesystem::path AdConfigurationFile(const std::filesystem::path& contentDir);
AdConfigurationResult LoadAdConfiguration(const std::filesystem::path& file);
AdConfigurationResult ParseAdConfiguration(std::string_view text, const std::filesystem::path& file);

}  // namespace Korvan::Content
