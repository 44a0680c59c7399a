#pragma once
// The canvas system: lays out the user interface (RectTransforms below each enabled root
// Canvas), hit-tests pointer presses against it and turns press + release into Button clicks.
// It needs no GL: headless worlds can lay out and click too. The Renderer draws what it lists.
//
// Pixels are screen pixels with the origin at the bottom left, as Engine::Screen uses them.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/EventTrigger.h"
#include "platform/render/RectTransform.h"

namespace Korvan::Render {

class UiSystem : public Engine::WorldSystem {
public:
    // The canvas system of the current world (created on first use).
    static UiSystem& Get();

    // Called by Canvas when it is enabled.
    void Register(Engine::Canvas& canvas);

    // Places every canvas and its elements for the current screen. Asked for each frame after
    // LateUpdate, before drawing and before each hit test; it works only when something it reads
    // has changed since it last ran (see LayoutStamp), so asking twice costs nothing.
    void Layout();
    void LateStep() override { Layout(); }
    // Forgets the last layout: the next Layout places everything again.
    void InvalidateLayout() { m_Stamp.reset(); }

    // Enabled root canvases, in drawing order (sortingOrder, then order of enabling), as of the
    // last Layout.
    const std::vector<Engine::Canvas*>& RootCanvases() const { return m_Roots; }
    // Active entities with a RectTransform below `canvas` (the canvas itself excluded), in
    // drawing order: depth first, parents before children, siblings in order.
    std::vector<Engine::Entity*> Elements(const Engine::Canvas& canvas) const;
    // The canvas's transform scale in world units per canvas unit (camera and overlay modes).
    static Engine::Vector3 CanvasWorldScale(const Engine::Canvas& canvas);

    // Corners of an element on the screen (bottom-left, top-left, top-right, bottom-right).
    std::array<Engine::Vector2, 4> ScreenCorners(const Engine::RectTransform& rect, const Engine::Canvas& canvas) const;

    // The topmost element that takes presses at this pixel: an enabled Button, Toggle or
    // EventTrigger, or an enabled Image with raycastTarget. Null when the pixel is over the game.
    Engine::Entity* Raycast(Engine::Vector2 pixel);
    bool IsPointerOverUi(Engine::Vector2 pixel) { return Raycast(pixel) != nullptr; }

    // Pointer input from the window (or tests). PointerDown answers whether the canvas took the
    // press; a taken press keeps its moves and release. A release on the button (or toggle) that
    // was pressed clicks it. The pressed element's EventTrigger hears pointer down and up, and
    // click when released on it.
    bool PointerDown(int pointerId, Engine::Vector2 pixel);
    void PointerMove(int pointerId, Engine::Vector2 pixel);
    bool PointerUp(int pointerId, Engine::Vector2 pixel);

private:
    // What a canvas's placement reads beyond its elements (whose edits raise the world's
    // layout version): its settings, its scaler's and its camera's.
    struct CanvasState {
        const Engine::Canvas* canvas = nullptr;
        Engine::RenderMode mode{};
        int sortingOrder = 0;
        float planeDistance = 0;
        const Engine::CanvasScaler* scaler = nullptr;
        Engine::CanvasScaler::ScaleMode scaleMode{};
        Engine::CanvasScaler::ScreenMatchMode matchMode{};
        Engine::Vector2 referenceResolution;
        float match = 0, scaleFactor = 0;
        const Engine::Camera* camera = nullptr;
        uint64_t cameraPose = 0;
        bool orthographic = false;
        float orthographicSize = 0, fieldOfView = 0;
        bool operator==(const CanvasState&) const = default;
    };
    // Everything a layout depends on; when it is unchanged, laying out again would write the
    // very values that are in place.
    struct LayoutStamp {
        uint64_t version = 0;  // the world's layout version
        int width = 0, height = 0;
        float dpi = 0;
        bool operator==(const LayoutStamp&) const = default;
    };
    LayoutStamp CurrentStamp() const;
    // Brings m_States up to date; answers whether that changed it.
    bool CanvasStatesChanged();
    void CollectRootCanvases();
    void LayoutCanvas(Engine::Canvas& canvas);
    void LayoutChildren(Engine::Transform& parent);
    bool ElementHit(Engine::Entity& e, const Engine::Canvas& canvas, Engine::Vector2 pixel) const;
    static bool TakesPresses(const Engine::Entity& e);
    static void RaiseTrigger(Engine::Entity* e, Engine::EventTriggerType type, int pointerId, Engine::Vector2 pixel);

    struct Press {
        int pointerId;
        Engine::Ref<Engine::Button> button;  // null: the press landed on a blocking image
        Engine::Ref<Engine::Entity> target;  // the element pressed
    };
    std::vector<Engine::Ref<Engine::Canvas>> m_Canvases;
    std::vector<Engine::Canvas*> m_Roots;
    std::optional<LayoutStamp> m_Stamp;  // as of the end of the last layout
    std::vector<CanvasState> m_States;
    std::vector<Press> m_Presses;
};

}  // namespace Korvan::Render
