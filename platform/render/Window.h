#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, or the same context on
// SDL's offscreen video driver (no display needed) for screenshots and tests.
//
// Engine::Screen follows the window's drawable size (at creation and on every resize).
//
// Pointer coordinates are pixels of the drawable with the origin at the BOTTOM LEFT, y up, as
// Engine::Screen and Camera::ScreenToWorldPoint use them. The mouse is pointer 0; touch fingers
// are pointers 1, 2, ... (SDL's mouse events synthesised from touches are ignored, so a finger
// is reported once).
//
// SDL video starts with the first window and stays up for the process, so the first window
// picks the video driver: windowed and offscreen windows do not mix in one process.
//
// Presses that land on a user-interface control (UiSystem of the current world) are consumed:
// the press, its moves and its release go to the canvas, not to the callbacks below.
//
// onRawEvent sees every SDL event first (a developer overlay feeds its UI library with it) and
// may take an input event from the game by returning true. A taken press keeps its moves and its
// release away from the game and the canvas; a press the game has keeps its release whatever
// the listener says, so the game never sees a press without its end. Window and quit events
// are always handled.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

struct SDL_Window;
union SDL_Event;

namespace Korvan::Render {

class Renderer;

// The window or its GL context could not be made; the message carries SDL's reason.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int width = 540;  // portrait by default
    int height = 960;
    std::string title = "Korvan";
    bool offscreen = false;  // SDL's offscreen video driver: a real GL context without a display
    bool resizable = true;
    bool vsync = true;
    // Multisampling for smooth edges: of the window's own buffer, or of the renderer's target
    // for an offscreen window. 0 or 1: none. A shown window falls back to none where the
    // display has no multisampled format. Unset: c_DefaultSamples, except for a shown window
    // on a software rasteriser, which draws without.
    std::optional<int> samples = std::nullopt;
    // llvmpipe shades every sample: 4 samples cost it about half the frame rate of a window at
    // 540 x 960 (it grants 4 when asked for 2); a GPU does them almost for free.
    static constexpr int c_DefaultSamples = 4;
};

// Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, swrast).
bool IsSoftwareRasteriser(std::string_view glRenderer);

struct PointerEvent {
    int pointerId = 0;            // 0 = mouse, 1... = touch fingers
    Engine::Vector2 position;     // pixels, bottom-left origin
    Engine::Vector2 delta;        // since the previous event of this pointer (moves)
    bool pressed = false;         // the button or finger is down (a move without it is a hover)
    bool touch = false;
};

struct KeyEvent {
    int keyCode = 0;     // SDL keycode
    bool back = false;   // Escape or the Android back key
    bool repeat = false;
};

class Window {
public:
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Tries to make an offscreen GL 3.3 context once; false (with SDL's reason) where this
    // machine cannot, so tests can skip instead of fail. Commits the process to offscreen.
    static bool OffscreenAvailable(std::string* reason = nullptr);

    // Drawable size in pixels (what Screen reports).
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Offscreen() const { return m_Offscreen; }
    // Samples per pixel of what is drawn for this window (0: no multisampling).
    int Samples() const { return m_Samples; }
    // The GL context's renderer (GL_RENDERER), e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& RendererName() const { return m_RendererName; }
    SDL_Window* SdlWindow() const { return m_Window; }
    void SetSize(int width, int height);

    // Reads every pending event and calls the callbacks. False once quit has been asked for.
    bool PumpEvents();
    bool QuitRequested() const { return m_QuitRequested; }
    // Shows the frame drawn into the default framebuffer.
    void Present();
    void MakeCurrent();
    // A position in SDL's window coordinates (top-left origin) as drawable pixels from the bottom left.
    Engine::Vector2 FromWindow(float x, float y) const;

    std::function<void(const PointerEvent&)> onPointerDown, onPointerMove, onPointerUp;
    std::function<bool(const SDL_Event&)> onRawEvent;
    std::function<void(const KeyEvent&)> onKeyDown;
    std::function<void(bool focused)> onFocusChanged;
    std::function<void(bool minimized)> onMinimizedChanged;
    std::function<void(int width, int height)> onResized;
    // Window closed or SIGINT. Without a handler the current world is asked to quit.
    std::function<void()> onQuit;

private:
    friend class Renderer;
    void HandleEvent(const SDL_Event& e);
    void Pointer(int kind, int pointerId, Engine::Vector2 position, bool touch, bool taken);
    void RefreshSize();
    // Makes the SDL window and its context with `samples` in the window's own buffer, the
    // window hidden; throws WindowError. `choosing`: the samples are the default, and a display
    // that renders in software is given a window without them before any context is made.
    void Create(const WindowOptions& options, int samples, bool choosing);
    void Destroy();

    SDL_Window* m_Window = nullptr;
    Renderer* m_Renderer = nullptr;  // drawing into this window; told when the window goes
    void* m_Context = nullptr;
    bool m_Offscreen = false;
    bool m_QuitRequested = false;
    int m_Width = 0, m_Height = 0;
    int m_Samples = 0;
    std::string m_RendererName;
    // Per pointer (0 mouse, 1..15 fingers): down, consumed by the canvas, taken by the raw-event
    // listener, last position.
    struct PointerState {
        bool down = false;
        bool consumed = false;
        bool taken = false;
        long long fingerId = 0;
        Engine::Vector2 last;
    };
    static constexpr int c_MaxPointers = 16;
    PointerState m_Pointers[c_MaxPointers];
};

}  // namespace Korvan::Render
