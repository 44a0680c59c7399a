#pragma once
// The ad formats and the banner's side of the screen. The value names of AdFormat are used as
// text in setting keys ("AdsInterstitialInterval").
#include <cstdint>
#include <string_view>

namespace Korvan::Business::Ads {

enum class BannerPosition : int32_t { None = 0, Top = 1, Bottom = 2 };

namespace Internal {

enum class AdFormat : int32_t { None = 0, AppOpen = 1, Banner = 2, Interstitial = 3, Rewarded = 4 };

constexpr std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::None: return "None";
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
    }
    return "";
}

}  // namespace Internal
}  // namespace Korvan::Business::Ads
