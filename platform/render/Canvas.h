#pragma once
// A user-interface canvas and its scaler. Elements are the RectTransform entities below the
// canvas, drawn after the 3D world in hierarchy order (later siblings on top); canvases are
// drawn in order of sortingOrder.
//
//  - ScreenSpaceOverlay: the canvas covers the screen; world units are pixels from the bottom left.
//  - ScreenSpaceCamera: the canvas fills the view of worldCamera at planeDistance in front of it
//    (overlay when no camera is set).
//  - WorldSpace: the canvas is an object in the world, sized by its own RectTransform.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Korvan::Render {
class UiSystem;
}

namespace Korvan::Engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode m) { m_RenderMode = m; }
    Camera* worldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(Camera* c) { m_WorldCamera = c; }
    float planeDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float d) { m_PlaneDistance = d; }
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int o) { m_SortingOrder = o; }

    // As last laid out: screen pixels per canvas unit, and the canvas's size in canvas units.
    float scaleFactor() const { return m_ScaleFactor; }
    Vector2 size() const { return m_Size; }
    // No enabled canvas above it: it is laid out and drawn on its own.
    bool isRootCanvas() const;

    void OnEnable() override;

private:
    friend class Korvan::Render::UiSystem;
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_WorldCamera;
    float m_PlaneDistance = 100.0f;
    int m_SortingOrder = 0;
    float m_ScaleFactor = 1.0f;
    Vector2 m_Size;
};

// How a canvas's units map to screen pixels.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return m_ScaleMode; }
    void SetUiScaleMode(ScaleMode m) { m_ScaleMode = m; }
    Vector2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vector2 r) { m_ReferenceResolution = r; }
    ScreenMatchMode screenMatchMode() const { return m_MatchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { m_MatchMode = m; }
    // 0 matches the width, 1 the height, between: a blend in log space.
    float matchWidthOrHeight() const { return m_Match; }
    void SetMatchWidthOrHeight(float m) { m_Match = Mathf::Clamp01(m); }
    // The factor of ConstantPixelSize.
    float scaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float f) { m_ScaleFactor = f; }
    // Physical mode: canvas units are points (1/72 inch); fallback DPI when the screen reports none.
    float fallbackScreenDPI() const { return m_FallbackDpi; }

    // Screen pixels per canvas unit on a screen of this size.
    float ScaleFor(Vector2 screenSize, float dpi) const;

private:
    ScaleMode m_ScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 m_ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_Match = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_FallbackDpi = 96.0f;
};

}  // namespace Korvan::Engine
