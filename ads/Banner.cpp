/*
 * Keeps the banner position of each world and sets up what vendor banners share. The position
 * lives in the world's context rather than in a banner, so it can be written before one exists;
 * until then it is y 0 and None.
 */
#include "ads/Banner.h"

#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal {
namespace {
struct BannerPlacement {
    float StopScreenY = 0;
    Ads::BannerPosition Position = Ads::BannerPosition::None;
};
BannerPlacement& Placement() { return Engine::World::Current().Context<BannerPlacement>(); }
}  // namespace

float Banner::StopScreenY() { return Placement().StopScreenY; }
void Banner::SetStopScreenY(float y) { Placement().StopScreenY = y; }
Ads::BannerPosition Banner::BannerPosition() { return Placement().Position; }
void Banner::SetBannerPosition(Ads::BannerPosition position) { Placement().Position = position; }

Banner::Banner(std::shared_ptr<BannerParam> bannerParam) : b_Param(std::move(bannerParam)) { InitMembers(); }

void Banner::InitMembers() {
    // Without a record the banner gets no identifier and no handlers.
    if (!b_Param) return;
    SetId(b_Param->Android);
    Opening.Add(b_Param->Opening);
    Closed.Add(b_Param->Closed);
}

}  // namespace Korvan::Business::Ads::Internal
