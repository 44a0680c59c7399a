/*
 * Builds the ads canvas first and the banner stop under it second, reading the configuration in
 * between. The canvas and its ads component therefore exist even when the configuration is
 * refused; what is absent then is the stop, and the component's UIBannerStop is left unassigned.
 */
#include "content/AdsUi.h"

#include "ads/AdsCanvas.h"
#include "ads/UIBannerStop.h"
#include "content/AdConfiguration.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

namespace Korvan::Content {

void BuildAdsUi(const std::filesystem::path& contentDir) {
    using namespace Engine;
    Entity* root = Entity::Create("AdsCanvas");
    root->AddComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(Business::Ads::UIBannerStop::r_ReferenceResolution);
    auto* ads = root->AddComponent<Business::Ads::AdsCanvas>();
    // One ads canvas for the whole run: its start (the dialog, the cold-start app-open) runs once.
    root->GetWorld().DontDestroyOnLoad(*root);

    AdConfigurationResult config = LoadAdConfiguration(AdConfigurationFile(contentDir));
    if (const auto* error = std::get_if<AdConfigurationError>(&config)) {
        Debug::LogError("Ads are off: " + error->message);
        return;
    }
    // At the bottom edge: the game's layout ends there, so banners go at the bottom.
    Entity* stopEntity = Entity::Create("UIBannerStop", &root->GetTransform());
    auto* rect = stopEntity->AddComponent<RectTransform>();
    // The anchors span the parent's full width at its bottom edge. With a zero size delta the rect
    // is as wide as the parent and has no height.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* stop = stopEntity->AddComponent<Business::Ads::UIBannerStop>();
    // Cannot throw: the error alternative has already returned above.
    const auto& ok = std::get<AdConfiguration>(config);
    stop->IsTesting = ok.IsTesting;
    stop->AdNetworkParams = ok.AdNetworkParams;
    ads->UIBannerStop = stop;
}

}  // namespace Korvan::Content
