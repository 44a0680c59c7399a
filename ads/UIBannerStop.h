#pragma once
// The banner stop: the element on the user-interface canvas where the game's layout ends and a
// banner may begin. It carries the scene's ad configuration (network list, test flag) and
// reports its screen height corrected for the safe area, so the hub can put banners at the top or
// the bottom. It checks the canvas it sits on and logs what is wrong.
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "essential/SingletonComponent.h"
#include "platform/engine/Math.h"

namespace Korvan::Business::Ads {

class UIBannerStop final : public Essential::SingletonComponent<UIBannerStop> {
public:
    bool IsTesting = false;
    std::vector<AdNetworkParam> AdNetworkParams;

    // Screen y in pixels from the bottom; the lowest float when the canvas is misconfigured.
    float GetScreenY();
    // The canvas is a screen-space overlay that scales with the screen size from 1000 x 1000;
    // when it is, its scaler is set to match the screen height.
    bool ValidateCanvas();
    // Moves the stop to `worldPosY` (x and z stay); from then on its y is reported as it is.
    void SetWorldPositionY(float worldPosY);
    // An AdMob entry whose application-id record has both ids; the out values are the ids of the
    // last AdMob entry looked at (empty when none).
    bool IsAdMobWorking(std::string& androidAppId, std::string& iOSAppId) const;

    static inline const Engine::Vector2 r_ReferenceResolution{1000.0f, 1000.0f};

private:
    bool m_IsPosSeted = false;
};

}  // namespace Korvan::Business::Ads
