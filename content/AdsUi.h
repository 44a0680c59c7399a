#pragma once
// The ads part of the "Main" scene: a screen-space overlay canvas (scaled with the screen from
// 1000 x 1000, as the banner stop requires) holding the banner stop at the bottom edge, and the
// ads canvas that runs the ads' life cycle. The stop carries the ad configuration of
// `contentDir`; when that file is refused the error is logged and the game plays without ads.
#include <filesystem>

namespace Korvan::Content {
void BuildAdsUi(const std::filesystem::path& contentDir);
}
