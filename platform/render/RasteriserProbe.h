#pragma once
// Asks the display, before any GL context exists, whether its OpenGL renderer is a software one.
#include <optional>

struct SDL_Window;

namespace Korvan::Render {

// True for a software rasteriser (llvmpipe, softpipe), false for a GPU; nullopt when the
// display cannot say (not X11, or GLX without GLX_MESA_query_renderer): a context must tell.
std::optional<bool> DisplayRendersInSoftware(SDL_Window* window);

}  // namespace Korvan::Render
