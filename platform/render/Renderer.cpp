#include "platform/render/Renderer.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlPass.h"
#include "platform/render/PngWriter.h"
#include "platform/render/UiSystem.h"
#include "platform/render/Window.h"

namespace Korvan::Render {
using namespace Korvan::Engine;

Screenshot::Rgba Screenshot::PixelFromTop(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Renderer::Renderer() : m_DrawLists(std::make_unique<DrawListBuilder>()) {}

Renderer::~Renderer() {
    Engine::ScreenCapture::SetCapturer(nullptr);
    if (m_Window) {
        m_Window->MakeCurrent();
        m_Pass.reset();
        m_Window->m_Renderer = nullptr;
    }
}

Renderer& Renderer::Get() { return World::Current().System<Renderer>(); }

void Renderer::SetWindow(Window* window) {
    if (window == m_Window) return;
    if (m_Window) {
        m_Window->MakeCurrent();
        m_Pass.reset();
        m_Window->m_Renderer = nullptr;
    }
    m_Window = window;
    m_Drawn = false;
    m_PresentQueued = false;
    // Screenshots taken by the game (ScreenUtility::Snapshot) come from this renderer's frames.
    if (m_Window)
        Engine::ScreenCapture::SetCapturer([this](const std::filesystem::path& path) {
            try {
                SavePng(path);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        });
    else
        Engine::ScreenCapture::SetCapturer(nullptr);
    if (!m_Window) return;
    if (m_Window->m_Renderer && m_Window->m_Renderer != this) m_Window->m_Renderer->SetWindow(nullptr);
    m_Window->m_Renderer = this;
    m_Window->MakeCurrent();
    m_Pass = std::make_unique<GlPass>();
}

void Renderer::WindowClosing() {
    if (!m_Window) return;
    m_Window->MakeCurrent();
    m_Pass.reset();
    m_Window = nullptr;
    m_PresentQueued = false;
}

void Renderer::QueuePresent() {
    if (!m_Window || !m_Pass) return;
    m_Window->MakeCurrent();
    m_Pass->Flush();
    m_PresentQueued = true;
}

void Renderer::PresentQueued() {
    if (!m_PresentQueued) return;
    m_PresentQueued = false;
    if (!m_Window) return;
    m_Window->MakeCurrent();
    m_Window->Present();
}

void Renderer::Render() {
    if (!m_Window || !m_Pass) return;
    if (!m_Drawing) {
        if (UiSystem* ui = GetWorld().FindSystem<UiSystem>()) ui->Layout();
        PresentQueued();
        return;
    }
    m_Window->MakeCurrent();
    m_Stats = {};
    // A shown window is drawn into straight (no copy); an offscreen one draws into the pass's
    // target, copied to the window's buffer so that what is drawn over the frame (the ad
    // inspector) lands on it.
    const bool shown = !m_Window->Offscreen();
    DrawFrame(shown ? FrameTarget::Window : FrameTarget::Offscreen, m_Stats);
    if (!shown && m_CopyToWindow) m_Pass->CopyToWindow();
    m_Drawn = true;
    if (m_Present) m_Window->Present();
}

void Renderer::DrawFrame(FrameTarget target, RenderStats& stats) {
    const int w = m_Window->Width(), h = m_Window->Height();
    const Drawables scene = Drawables::Gather(GetWorld().AllRootEntities());
    std::vector<DrawList>& lists = m_FrameLists;
    lists.clear();
    for (const Camera* cam : scene.cameras) lists.push_back(m_DrawLists->Build(scene, *cam, h));
    UiSystem* ui = GetWorld().FindSystem<UiSystem>();
    if (ui) ui->Layout();
    // What the CPU does for the frame is done: a frame still queued to be shown goes now, as late
    // as it can before this one draws into the back buffer.
    PresentQueued();
    m_Pass->BeginFrame(target, w, h, m_Window->Samples(),
                       scene.cameras.empty() ? Color::Black() : scene.cameras.front()->backgroundColor());
    for (const DrawList& list : lists) {
        ++stats.cameras;
        stats.culled += list.culled;
        m_Pass->DrawCamera(list, stats);
    }
    if (ui) m_Pass->DrawCanvases(*ui, w, h, stats);
    m_Pass->EndFrame();
}

Screenshot Renderer::ReadPixels() {
    if (!m_Window || !m_Pass || !m_Drawn) return {};
    m_Window->MakeCurrent();
    if (!m_Window->Offscreen()) {
        // The window's frame went to its back buffer; the world is drawn again as it stands
        // into the offscreen target, with the window's sample count, and read from there.
        RenderStats ignored;
        DrawFrame(FrameTarget::Offscreen, ignored);
    }
    return m_Pass->ReadPixels();
}

void Renderer::SavePng(const std::filesystem::path& path) { SavePng(ReadPixels(), path); }

void Renderer::SavePng(const Screenshot& shot, const std::filesystem::path& path) {
    if (shot.width <= 0 || shot.height <= 0)
        throw std::runtime_error("No frame to write to " + path.string() + ": nothing has been rendered yet");
    if (!WritePng(path, shot.width, shot.height, shot.rgba))
        throw std::runtime_error("Could not write the PNG file " + path.string());
}

}  // namespace Korvan::Render
