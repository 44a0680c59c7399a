/*
 * Measures where the game's layout stops, in screen pixels, and searches the scene's network list
 * for a usable AdMob entry. GetScreenY checks the canvas on each call before it reads the
 * position, since the pixel reading depends on the canvas setup. Once SetWorldPositionY has placed
 * the stop, the safe-area correction is skipped.
 */
#include "ads/UIBannerStop.h"

#include <limits>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/render/Canvas.h"

namespace Korvan::Business::Ads {

namespace {
std::string FloatText(float v) {
    std::ostringstream s;
    // Default stream formatting gives "1000" for 1000.0f, where std::to_string would add six
    // decimals.
    s << v;
    return s.str();
}
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

bool UIBannerStop::ValidateCanvas() {
    using Engine::Canvas;
    using Engine::CanvasScaler;
    Canvas* canvas = GetEntity().GetComponentInParent<Canvas>();
    if (!canvas) {
        Engine::Debug::LogError("UIBannerStop must a child of a Canvas.");
        return false;
    }
    if (canvas->renderMode() != Engine::RenderMode::ScreenSpaceOverlay) {
        Engine::Debug::LogError("The parent Canvas of UIBannerStop must use ScreenSpaceOverlay RenderMode.");
        return false;
    }
    CanvasScaler* scaler = canvas->GetEntity().GetComponent<CanvasScaler>();
    if (!scaler) {
        Engine::Debug::LogError("The parent Canvas of UIBannerStop must have a CanvasScaler component.");
        return false;
    }
    if (scaler->uiScaleMode() != CanvasScaler::ScaleMode::ScaleWithScreenSize) {
        Engine::Debug::LogError("The parent CanvasScaler of UIBannerStop must use ScaleWithScreenSize UIScaleMode.");
        return false;
    }
    const Engine::Vector2 r = scaler->referenceResolution();
    if (r.x != r_ReferenceResolution.x || r.y != r_ReferenceResolution.y) {
        Engine::Debug::LogError("The ReferenceResolution of the UIBannerStop's CanvasScaler must be " +
                                FloatText(r_ReferenceResolution.x) + " * " + FloatText(r_ReferenceResolution.y));
        return false;
    }
    // Reached only after all checks pass, so a canvas that fails one keeps its own match value.
    scaler->SetMatchWidthOrHeight(1.0f);
    return true;
}

float UIBannerStop::GetScreenY() {
    if (!ValidateCanvas()) return std::numeric_limits<float>::lowest();
    const float y = GetTransform().Position().y;
    if (m_IsPosSeted) return y;
    const float height = static_cast<float>(Engine::Screen::height());
    const Engine::Rect safe = Engine::Screen::safeArea();
    // The lower half moves up by the bottom inset, the upper half down by the top inset. With a
    // height of 2400 and a safe area from 60 to 2300, y 200 gives 260 and y 2200 gives 2100;
    // exactly 1200 counts as upper.
    if (y < height * 0.5f) return y + safe.y;
    return y - (height - safe.YMax());
}

void UIBannerStop::SetWorldPositionY(float worldPosY) {
    Engine::Vector3 p = GetTransform().Position();
    p.y = worldPosY;
    GetTransform().SetPosition(p);
    m_IsPosSeted = true;
}

bool UIBannerStop::IsAdMobWorking(std::string& androidAppId, std::string& iOSAppId) const {
    androidAppId.clear();
    iOSAppId.clear();
    for (const AdNetworkParam& p : AdNetworkParams) {
        if (p.AdNetworkName != Internal::AdNetworkName::AdMob) continue;
        // Both ids are written before the check, so a false result may still leave one filled;
        // rely on the return value.
        androidAppId = p.AdSdkParam ? p.AdSdkParam->AndroidAppId() : std::string();
        iOSAppId = p.AdSdkParam ? p.AdSdkParam->iOSAppId() : std::string();
        if (p.AdSdkParam && !Blank(androidAppId) && !Blank(iOSAppId)) return true;
    }
    return false;
}

}  // namespace Korvan::Business::Ads
