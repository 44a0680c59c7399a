/*
 * Finds whether a canvas stands on its own, registers it with the UI system when enabled, and
 * works out the screen pixels per canvas unit.
 */
#include "platform/render/Canvas.h"

#include <cmath>

#include "platform/engine/Entity.h"
#include "platform/render/UiSystem.h"

namespace Korvan::Engine {

bool Canvas::isRootCanvas() const {
    // Starts at the parent so the canvas does not find itself; disabled canvases above are passed
    // over.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const auto* c = t->GetEntity().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

void Canvas::OnEnable() { Render::UiSystem::Get().Register(*this); }

float CanvasScaler::ScaleFor(Vector2 screen, float dpi) const {
    switch (m_ScaleMode) {
        case ScaleMode::ConstantPixelSize: return m_ScaleFactor > 0 ? m_ScaleFactor : 1.0f;
        case ScaleMode::ConstantPhysicalSize: return (dpi > 0 ? dpi : m_FallbackDpi) / 72.0f;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    const Vector2 ref = m_ReferenceResolution;
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // A 1600 x 600 screen against 800 x 600 gives w = 2 and h = 1: Expand takes 1, Shrink 2, and a
    // match of 0.5 about 1.41.
    const float w = screen.x / ref.x, h = screen.y / ref.y;
    switch (m_MatchMode) {
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a width match and a height match symmetric.
    return std::exp2(Mathf::LerpUnclamped(std::log2(w), std::log2(h), m_Match));
}

}  // namespace Korvan::Engine
