#pragma once
// One developer tool shown by the DevOverlay: an ImGui window opened and closed by its key.
#include "platform/engine/Math.h"

namespace Korvan::App {

class OverlayPanel {
public:
    virtual ~OverlayPanel() = default;

    bool IsOpen() const { return m_Open; }
    void SetOpen(bool open) { m_Open = open; }
    void Toggle() { m_Open = !m_Open; }

    // The SDL keycode that opens and closes the panel.
    virtual int ToggleKey() const = 0;
    // The window's title, and where it first appears (window coordinates).
    virtual const char* Title() const = 0;
    struct Placement {
        float x, y, width, height;
    };
    virtual Placement FirstPlacement() const = 0;
    // Draws the panel's contents inside its ImGui window.
    virtual void Contents() = 0;
    // Draws over the game, under the overlay's windows, while the panel is open (in the ImGui frame).
    virtual void DrawOver() {}
    // Every frame, open or not, with the frame's real duration; must not allocate.
    virtual void OnFrame(float /*realDeltaTime*/) {}
    // A press on the game (on none of the overlay's windows) while the panel is open, in pixels
    // from the bottom left; true takes it, so the game does not see it.
    virtual bool OnGamePress(Engine::Vector2 /*screen*/) { return false; }

private:
    bool m_Open = false;
};

}  // namespace Korvan::App
