/*
 * Stretches a layout rectangle over its parent and measures a rectangle in screen pixels. The two
 * functions share no state, and both accept a missing or destroyed rectangle.
 */
#include "kit/ui/RectTransformEx.h"

#include <limits>

#include "platform/engine/Entity.h"

namespace Korvan::SDK::RectTransformEx {

void Reset(Engine::RectTransform* rectTransform) {
    if (!rectTransform || !rectTransform->IsAlive()) return;
    Engine::Transform& t = rectTransform->GetTransform();
    t.SetLocalRotation(Engine::Quaternion::Identity());
    t.SetLocalScale(Engine::Vector3::One());
    t.SetLocalPosition(Engine::Vector3::Zero());
    rectTransform->SetPivot({0.5f, 0.5f});
    rectTransform->SetAnchorMin({0, 0});
    rectTransform->SetAnchorMax({1, 1});
    // Offsets are measured from the anchors, so they are set after them: at zero, the corners land
    // on the parent's own corners.
    rectTransform->SetOffsetMin({0, 0});
    rectTransform->SetOffsetMax({0, 0});
}

std::optional<std::array<Engine::Vector3, 4>> GetPixelSize(Engine::RectTransform* rectTransform, Engine::Canvas* canvas,
                                                           Engine::Vector2& pixelSize) {
    const float lowest = -std::numeric_limits<float>::max();
    // Set before the first check, so a caller that ignores the null result still finds a size no
    // real rectangle has.
    pixelSize = {lowest, lowest};
    if (!rectTransform || !rectTransform->IsAlive()) return std::nullopt;
    if (!canvas) canvas = rectTransform->GetTransform().Root().GetEntity().GetComponentInChildren<Engine::Canvas>(true);
    if (!canvas || canvas->renderMode() == Engine::RenderMode::WorldSpace) return std::nullopt;
    std::array<Engine::Vector3, 4> corners = rectTransform->GetWorldCorners();
    // On an overlay canvas (or a camera canvas without a camera) world corners are screen pixels.
    if (canvas->renderMode() == Engine::RenderMode::ScreenSpaceCamera)
        if (Engine::Camera* camera = canvas->worldCamera())
            for (Engine::Vector3& corner : corners) corner = camera->WorldToScreenPoint(corner);
    // Corners 0, 1 and 3 are bottom-left, top-left and bottom-right: (100, 50), (100, 150) and
    // (300, 50) give a size of (200, 100).
    pixelSize = {corners[3].x - corners[0].x, corners[1].y - corners[0].y};
    return corners;
}

}  // namespace Korvan::SDK::RectTransformEx
