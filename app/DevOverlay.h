#pragma once
// The developer overlays over the running game (Dear ImGui with its SDL2 and OpenGL3 backends):
// one ImGui context for the panels (the ad inspector on F2, the scene inspector on F1), fed by
// the window's raw events (it installs Listen() as Window::onRawEvent): a panel's key toggles the
// panel; while a panel is open, presses on the overlay's windows, typing into its fields and
// presses a panel asks for stay away from the game.
//
// Closed, it costs nothing: ImGui is set up at the first open, a closed frame does not enter
// ImGui, and events are only compared with the panels' keys.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

struct ImGuiContext;
union SDL_Event;

namespace Korvan::Render {
class Window;
}

namespace Korvan::App {

class OverlayPanel;

class DevOverlay {
public:
    // Listens to the window's raw events until it goes.
    explicit DevOverlay(Render::Window& window);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // The panel outlives the overlay's use of it (it is not owned).
    void Add(OverlayPanel& panel);
    bool AnyOpen() const;

    // A raw window event; true when the overlay takes it from the game.
    bool Listen(const SDL_Event& e);
    // After the game's frame has been drawn, before it is shown; `realDeltaTime` feeds the panels'
    // frame-time records.
    void Draw(float realDeltaTime);

    // The window's shown frame (game and overlay), rows from the top; empty without a GL window.
    static std::vector<uint8_t> ReadShownFrame(int width, int height);

private:
    struct Rect {
        float x0, y0, x1, y1;
    };
    void Setup();
    bool OverWindow(float x, float y) const;
    bool TakePointer(const SDL_Event& e);

    Render::Window& m_Window;
    std::vector<OverlayPanel*> m_Panels;
    ImGuiContext* m_Context = nullptr;
    std::vector<Rect> m_Windows;  // the panels' windows in the last frame, in window coordinates
    // The mouse as the events told it (window coordinates): ImGui's SDL backend polls SDL's own
    // state, which events pushed by tests and input injected under some drivers leave behind.
    float m_MouseX = -1, m_MouseY = -1;
    bool m_MouseDown = false, m_MousePressed = false, m_PressTaken = false;
};

}  // namespace Korvan::App
