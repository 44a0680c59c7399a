#pragma once
// An offscreen GL window (SDL's offscreen driver, no display) with the current world's renderer
// drawing into it, for tests that look at pixels.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace Korvan::Testing {

// Null, with the reason in `whyNot`, where this machine cannot make an offscreen context.
inline std::unique_ptr<Render::Window> OpenOffscreenWindow(int width, int height, std::string& whyNot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A few llvmpipe threads are plenty for test scenes, and LeakSanitizer's exit-time scan
    // occasionally crashes among many of them.
    setenv("LP_NUM_THREADS", "2", 0);
    if (!Render::Window::OffscreenAvailable(&whyNot)) return nullptr;
    Render::WindowOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = true;
    auto window = std::make_unique<Render::Window>(o);
    Render::Renderer::Get().SetWindow(window.get());
    return window;
}

}  // namespace Korvan::Testing
