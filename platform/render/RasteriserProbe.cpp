// Kept apart from the other sources (and out of unity builds): the X11 headers that GLX brings
// define macros such as None, Bool and Status.
#include "platform/render/RasteriserProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/glx.h>

namespace Korvan::Render {

std::optional<bool> DisplayRendersInSoftware(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    const int screen = DefaultScreen(display);
    if (!epoxy_has_glx_extension(display, screen, "GLX_MESA_query_renderer")) return std::nullopt;
    unsigned int accelerated = 0;
    if (!glXQueryRendererIntegerMESA(display, screen, 0, GLX_RENDERER_ACCELERATED_MESA, &accelerated)) return std::nullopt;
    return accelerated == 0;
}

}  // namespace Korvan::Render
