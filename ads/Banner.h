#pragma once
// The banner placement: where banners go (written by the hub before the networks exist) and what
// every vendor banner keeps.
#include <memory>

#include "ads/AdFormat.h"
#include "ads/AdParams.h"
#include "ads/AdPlacement.h"

namespace Korvan::Business::Ads::Internal {

class Banner : public AdPlacementOf<Banner> {
public:
    // Per world: the banner stop's screen y (pixels from the bottom) and the side it implies.
    static float StopScreenY();
    static void SetStopScreenY(float y);
    static Ads::BannerPosition BannerPosition();
    static void SetBannerPosition(Ads::BannerPosition position);

    virtual void Hide() = 0;
    bool IsVisible() const { return b_IsVisible; }
    bool IsBannerPosInited() const { return b_IsBannerPosInited; }

protected:
    explicit Banner(std::shared_ptr<BannerParam> bannerParam);
    // The concrete class's position check, run by its constructor.
    virtual void InitBannerPos(bool& isBannerPosInited) = 0;

    std::shared_ptr<BannerParam> b_Param;
    bool b_IsVisible = false;
    bool b_IsBannerPosInited = false;

private:
    void InitMembers();
};

}  // namespace Korvan::Business::Ads::Internal
