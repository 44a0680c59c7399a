#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/RasteriserProbe.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiSystem.h"

namespace Korvan::Render {
namespace {
enum PointerKind { Down, Move, Up };

// `samples` for the window's own buffer: an offscreen window draws into the renderer's
// multisampled target instead and needs none.
void RequestCoreProfile(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

void UseOffscreenDriver() {
    // Override priority: wins over an SDL_VIDEODRIVER left in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

// SDL video and its GL library start with the first window and stay up until the process
// ends: shutting them down unloads Mesa's GL driver, whose allocations then show up as leaks, and the next window
// would pay the driver's start-up again. The first window therefore picks the video driver.
enum class VideoDriver { None, Default, Offscreen };
VideoDriver s_Video = VideoDriver::None;

void StartVideo(bool offscreen) {
    const VideoDriver wanted = offscreen ? VideoDriver::Offscreen : VideoDriver::Default;
    if (s_Video == wanted) return;
    if (s_Video != VideoDriver::None)
        throw WindowError(std::string("This process already uses the ") +
                          (s_Video == VideoDriver::Offscreen ? "offscreen" : "default") +
                          " video driver; a window of the other kind cannot be made");
    if (offscreen) UseOffscreenDriver();
    // A touch must not also arrive as a mouse press; we read fingers ourselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("SDL video could not start: ") + SDL_GetError());
    // SDL unloads the GL library with the last GL window; one reference of our own keeps it.
    if (SDL_GL_LoadLibrary(nullptr) != 0)
        throw WindowError(std::string("SDL could not load OpenGL: ") + SDL_GetError());
    s_Video = wanted;
}

UiSystem* CurrentUi() {
    if (!Engine::World::HasCurrent()) return nullptr;
    return Engine::World::Current().FindSystem<UiSystem>();
}
}  // namespace

bool Window::OffscreenAvailable(std::string* reason) {
    static int s_Known = -1;  // -1 unknown, 0 no, 1 yes
    static std::string s_Reason;
    if (s_Known < 0) {
        try {
            WindowOptions o;
            o.width = 16;
            o.height = 16;
            o.offscreen = true;
            o.vsync = false;
            Window probe(o);
            s_Known = 1;
        } catch (const WindowError& e) {
            s_Known = 0;
            s_Reason = e.what();
        }
    }
    if (reason) *reason = s_Reason;
    return s_Known == 1;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    for (const std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

Window::Window(const WindowOptions& options) : m_Offscreen(options.offscreen) {
    if (options.width <= 0 || options.height <= 0)
        throw WindowError("Window size must be positive, not " + std::to_string(options.width) + " x " +
                          std::to_string(options.height));
    StartVideo(m_Offscreen);
    const int asked = options.samples.value_or(WindowOptions::c_DefaultSamples);
    // A software rasteriser, left to choose, gets a window without samples (measured on llvmpipe
    // at 540 x 960: about twice the frame rate). The sample count of a window's buffer is fixed
    // when it is made, so the display is asked first (see Create); where it cannot say, the
    // context tells, and the window, still hidden, is made again: that second context cost a
    // one-frame window run on llvmpipe 0.26 s instead of 0.17 s, and 3.7 MiB of peak memory.
    const bool choosing = !m_Offscreen && !options.samples;
    Create(options, m_Offscreen ? 0 : asked, choosing);
    if (choosing && m_Samples > 1 && IsSoftwareRasteriser(m_RendererName)) {
        Destroy();
        Create(options, 0, false);
    }
    if (m_Offscreen) m_Samples = asked > 1 ? asked : 0;
    RefreshSize();
    if (!m_Offscreen) SDL_ShowWindow(m_Window);
}

void Window::Create(const WindowOptions& options, int samples, bool choosing) {
    RequestCoreProfile(samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (m_Offscreen ? 0u : static_cast<Uint32>(SDL_WINDOW_HIDDEN));
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    auto create = [&] {
        return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    };
    m_Window = create();
    // Plain edges where the display has no multisampled visual (rather than no window), or where
    // it renders in software and the samples were left to choose.
    if (samples > 1 && (!m_Window || (choosing && DisplayRendersInSoftware(m_Window).value_or(false)))) {
        if (m_Window) SDL_DestroyWindow(m_Window);
        RequestCoreProfile(0);
        m_Window = create();
    }
    if (!m_Window) {
        std::string why = SDL_GetError();
        throw WindowError("SDL could not create the window (driver " + std::string(m_Offscreen ? "offscreen" : "default") +
                          "): " + why);
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context || epoxy_gl_version() < 33) {
        std::string why = m_Context ? "OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3" : SDL_GetError();
        Destroy();
        throw WindowError("No OpenGL 3.3 core context: " + why);
    }
    SDL_GL_SetSwapInterval(options.vsync && !m_Offscreen ? 1 : 0);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_RendererName = name ? name : "";
    m_Samples = 0;
    if (!m_Offscreen) {
        // What the default framebuffer really has (a display may grant fewer than asked for).
        GLint granted = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_SAMPLES, &granted);
        m_Samples = granted > 1 ? static_cast<int>(granted) : 0;
    }
}

void Window::Destroy() {
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Context = nullptr;
    m_Window = nullptr;
}

Window::~Window() {
    if (m_Renderer) m_Renderer->WindowClosing();
    Destroy();
}

void Window::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(m_Window, width, height);
    RefreshSize();
}

void Window::RefreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(m_Window, &w, &h);
    if (w == m_Width && h == m_Height) return;
    m_Width = w;
    m_Height = h;
    // The window may outlive (or come before) the world whose screen it is; that world takes the
    // size when it is made (see ScreenOf in the app's runner).
    if (Engine::World::HasCurrent()) Engine::Screen::SetSize(w, h);
    if (onResized) onResized(w, h);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(m_Window, m_Context); }

void Window::Present() { SDL_GL_SwapWindow(m_Window); }

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !m_QuitRequested;
}

Engine::Vector2 Window::FromWindow(float x, float y) const {
    // Window coordinates (top-left origin, window units) to drawable pixels from the bottom left.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(m_Width) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(m_Height) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(m_Height) - y * sy};
}

void Window::Pointer(int kind, int pointerId, Engine::Vector2 position, bool touch, bool taken) {
    PointerState& p = m_Pointers[pointerId];
    PointerEvent ev;
    ev.pointerId = pointerId;
    ev.position = position;
    ev.touch = touch;
    ev.delta = kind == Down ? Engine::Vector2{} : position - p.last;
    ev.pressed = kind == Down || (kind == Move && p.down);
    p.last = position;
    UiSystem* ui = CurrentUi();
    switch (kind) {
        case Down:
            p.down = true;
            p.taken = taken;
            p.consumed = !taken && ui && ui->PointerDown(pointerId, position);
            if (!p.taken && !p.consumed && onPointerDown) onPointerDown(ev);
            break;
        case Move:
            if (p.taken || (taken && !p.down)) break;  // the listener's press, or a hover it took
            if (p.consumed) {
                if (ui) ui->PointerMove(pointerId, position);
            } else if (onPointerMove) {
                onPointerMove(ev);
            }
            break;
        case Up:
            if (!p.down) break;
            p.down = false;
            if (p.taken) {
                p.taken = false;
            } else if (p.consumed) {
                if (ui) ui->PointerUp(pointerId, position);
                p.consumed = false;
            } else if (onPointerUp) {
                onPointerUp(ev);
            }
            break;
    }
}

void Window::HandleEvent(const SDL_Event& e) {
    const bool taken = onRawEvent && onRawEvent(e);
    switch (e.type) {
        case SDL_QUIT:
            m_QuitRequested = true;
            if (onQuit)
                onQuit();
            else if (Engine::World::HasCurrent())
                Engine::World::Current().Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Pointer(e.type == SDL_MOUSEBUTTONDOWN ? Down : Up, 0,
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), false, taken);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Pointer(Move, 0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), false, taken);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come normalised to the window; map each SDL finger to a free slot.
            int slot = -1;
            for (int i = 1; i < c_MaxPointers; ++i)
                if (m_Pointers[i].down && m_Pointers[i].fingerId == static_cast<long long>(e.tfinger.fingerId)) slot = i;
            if (slot < 0 && e.type == SDL_FINGERDOWN) {
                for (int i = 1; i < c_MaxPointers && slot < 0; ++i)
                    if (!m_Pointers[i].down) slot = i;
            }
            if (slot < 0) break;  // a move or release of a finger we never saw go down, or too many
            m_Pointers[slot].fingerId = static_cast<long long>(e.tfinger.fingerId);
            const Engine::Vector2 pos{e.tfinger.x * static_cast<float>(m_Width),
                                      (1.0f - e.tfinger.y) * static_cast<float>(m_Height)};
            Pointer(e.type == SDL_FINGERDOWN ? Down : (e.type == SDL_FINGERUP ? Up : Move), slot, pos, true, taken);
            break;
        }
        case SDL_KEYDOWN: {
            KeyEvent k;
            k.keyCode = e.key.keysym.sym;
            k.back = e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK;
            k.repeat = e.key.repeat != 0;
            if (!taken && onKeyDown) onKeyDown(k);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onFocusChanged) onFocusChanged(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (onFocusChanged) onFocusChanged(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (onMinimizedChanged) onMinimizedChanged(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (onMinimizedChanged) onMinimizedChanged(false);
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

}  // namespace Korvan::Render
