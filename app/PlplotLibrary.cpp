#include "app/PlplotLibrary.h"

#include <SDL.h>

#ifndef KORVAN_PLPLOT_LIBRARY
#define KORVAN_PLPLOT_LIBRARY "libplplot.so.17"
#endif

namespace Korvan::App {

template <class F>
void PlplotLibrary::Resolve(F& function, const char* name) {
    function = reinterpret_cast<F>(SDL_LoadFunction(m_Handle, name));
    if (!function && m_Error.empty()) m_Error = std::string(KORVAN_PLPLOT_LIBRARY " has no function ") + name;
}

PlplotLibrary::PlplotLibrary() {
    m_Handle = SDL_LoadObject(KORVAN_PLPLOT_LIBRARY);
    if (!m_Handle) {
        m_Error = std::string("PLplot did not load: ") + SDL_GetError();
        return;
    }
    Resolve(Advance, "c_pladv");
    Resolve(Box, "c_plbox");
    Resolve(Colour, "c_plcol0");
    Resolve(EndStream, "c_plend1");
    Resolve(Fill, "c_plfill");
    Resolve(GetStream, "c_plgstrm");
    Resolve(Init, "c_plinit");
    Resolve(Labels, "c_pllab");
    Resolve(Legend, "c_pllegend");
    Resolve(Line, "c_plline");
    Resolve(MakeStream, "c_plmkstrm");
    Resolve(CharacterSize, "c_plschr");
    Resolve(SetColour, "c_plscol0");
    Resolve(Device, "c_plsdev");
    Resolve(FileName, "c_plsfnam");
    Resolve(Page, "c_plspage");
    Resolve(SetStream, "c_plsstrm");
    Resolve(Subpages, "c_plssub");
    Resolve(Symbols, "c_plstring");
    Resolve(Viewport, "c_plvpor");
    Resolve(Width, "c_plwidth");
    Resolve(Window, "c_plwind");
    m_Loaded = m_Error.empty();
}

}  // namespace Korvan::App
