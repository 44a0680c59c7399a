/*
 * Runs one ImGui context over the game's window and decides which input the game does not get.
 * Events arrive through Listen, which follows the mouse and toggles panels; Draw then passes that
 * mouse state to ImGui, draws the open panels and records their rectangles. Later events are
 * tested against those rectangles, so hit tests use the last drawn frame. The context is made by
 * the first Draw with a panel open, and until then Listen takes only the toggle keys.
 */
#include "app/DevOverlay.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "app/OverlayPanel.h"
#include "platform/render/Window.h"

namespace Korvan::App {

DevOverlay::DevOverlay(Render::Window& window) : m_Window(window) {
    // The callback holds this pointer, so the destructor has to remove it, and the window must
    // outlive the overlay.
    m_Window.onRawEvent = [this](const SDL_Event& e) { return Listen(e); };
}

DevOverlay::~DevOverlay() {
    m_Window.onRawEvent = nullptr;
    // Without a context Setup never ran, and there are no backends to shut down.
    if (!m_Context) return;
    ImGui::SetCurrentContext(m_Context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_Context);
}

void DevOverlay::Add(OverlayPanel& panel) { m_Panels.push_back(&panel); }

bool DevOverlay::AnyOpen() const {
    return std::any_of(m_Panels.begin(), m_Panels.end(), [](const OverlayPanel* p) { return p->IsOpen(); });
}

void DevOverlay::Setup() {
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    // Uses the GL window and context current at this moment; Draw checks for a current window
    // before it calls Setup.
    ImGui_ImplSDL2_InitForOpenGL(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

bool DevOverlay::OverWindow(float x, float y) const {
    // The right and bottom edges are outside: a window from 10 to 110 contains x = 10 but not 110.
    return std::any_of(m_Windows.begin(), m_Windows.end(), [x, y](const Rect& r) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; });
}

// The left press decides who owns the whole gesture. A drag begun in the game stays with it while
// crossing a panel, and one begun on a panel stays with the overlay after leaving it. Other
// buttons are judged by position alone.
bool DevOverlay::TakePointer(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) return OverWindow(m_MouseX, m_MouseY);
            m_MouseDown = m_MousePressed = true;
            m_PressTaken = OverWindow(m_MouseX, m_MouseY);
            if (!m_PressTaken) {
                const Engine::Vector2 screen = m_Window.FromWindow(m_MouseX, m_MouseY);
                // Each open panel is asked, even after one has taken the press.
                for (OverlayPanel* p : m_Panels)
                    if (p->IsOpen() && p->OnGamePress(screen)) m_PressTaken = true;
            }
            return m_PressTaken;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return OverWindow(m_MouseX, m_MouseY);
            m_MouseDown = false;
            const bool taken = m_PressTaken;
            m_PressTaken = false;
            return taken;  // the window still ends a press the game had
        }
        case SDL_MOUSEMOTION: return m_PressTaken || (!m_MouseDown && OverWindow(m_MouseX, m_MouseY));
        default: return false;  // fingers: ImGui's backend reads the mouse only
    }
}

bool DevOverlay::Listen(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Without this a held key would keep flipping its panel.
            if (e.key.repeat) break;
            for (OverlayPanel* p : m_Panels)
                if (e.key.keysym.sym == p->ToggleKey()) {
                    p->Toggle();
                    // Draw returns early while all panels are closed and would not refresh the
                    // rectangles, so the old ones are dropped here.
                    if (!AnyOpen()) m_Windows.clear();
                    return true;
                }
            break;
        case SDL_MOUSEMOTION:
            m_MouseX = static_cast<float>(e.motion.x);
            m_MouseY = static_cast<float>(e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            m_MouseX = static_cast<float>(e.button.x);
            m_MouseY = static_cast<float>(e.button.y);
            break;
        default: break;
    }
    if (!m_Context || !AnyOpen()) {
        // TakePointer is not reached in this state, so the release is noted here. Otherwise a
        // panel closed during a press would reopen with the button still down.
        if (e.type == SDL_MOUSEBUTTONUP) m_MouseDown = m_PressTaken = false;
        return false;
    }
    ImGui::SetCurrentContext(m_Context);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard || io.WantTextInput;
        case SDL_MOUSEWHEEL: return OverWindow(m_MouseX, m_MouseY);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return TakePointer(e);
        default: return false;
    }
}

void DevOverlay::Draw(float realDeltaTime) {
    // Closed panels get the frame time too, so this comes before the early return.
    for (OverlayPanel* p : m_Panels) p->OnFrame(realDeltaTime);
    if (!AnyOpen() || !SDL_GL_GetCurrentWindow()) return;
    if (!m_Context) Setup();
    ImGui::SetCurrentContext(m_Context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // These values must be set after the SDL backend's NewFrame, which writes its own mouse state,
    // and before ImGui::NewFrame, which reads them. A negative x means no mouse event has come
    // yet.
    if (m_MouseX >= 0) io.MousePos = {m_MouseX, m_MouseY};
    io.MouseDown[0] = m_MouseDown || m_MousePressed;  // a click within one frame still counts
    m_MousePressed = false;
    ImGui::NewFrame();
    m_Windows.clear();
    for (OverlayPanel* p : m_Panels) {
        if (!p->IsOpen()) continue;
        p->DrawOver();
        const OverlayPanel::Placement place = p->FirstPlacement();
        ImGui::SetNextWindowPos({place.x, place.y}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize({place.width, place.height}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.88f);
        bool open = true;
        // Begin returns false for a collapsed window, which skips its contents. End is still
        // required, and the rectangle is still recorded so that the title bar takes presses.
        if (ImGui::Begin(p->Title(), &open)) p->Contents();
        const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        m_Windows.push_back({pos.x, pos.y, pos.x + size.x, pos.y + size.y});
        ImGui::End();
        if (!open) p->SetOpen(false);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

std::vector<uint8_t> DevOverlay::ReadShownFrame(int width, int height) {
    if (!SDL_GL_GetCurrentWindow() || width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height)), topDown(bottomUp.size());
    // Framebuffer 0 is the window's own; it stays bound for reading afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL delivers the bottom row first. With a height of 3, output row 0 is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return topDown;
}

}  // namespace Korvan::App
