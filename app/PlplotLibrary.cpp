/*
 * Fills each function pointer of the class from the shared library by its exported symbol name,
 * which in PLplot carries a c_ prefix.
 */
#include "app/PlplotLibrary.h"

namespace Korvan::App {

// The pointer types come from plplot.h, but the compiler cannot check the strings against them: a
// name paired with the wrong member would be called with the wrong signature. Change both
// together.
PlplotLibrary::PlplotLibrary() : m_Library("PLplot", KORVAN_PLPLOT_LIBRARY) {
    m_Library.Resolve(Advance, "c_pladv");
    m_Library.Resolve(Box, "c_plbox");
    m_Library.Resolve(Colour, "c_plcol0");
    m_Library.Resolve(EndStream, "c_plend1");
    m_Library.Resolve(Fill, "c_plfill");
    m_Library.Resolve(GetStream, "c_plgstrm");
    m_Library.Resolve(Init, "c_plinit");
    m_Library.Resolve(Labels, "c_pllab");
    m_Library.Resolve(Legend, "c_pllegend");
    m_Library.Resolve(Line, "c_plline");
    m_Library.Resolve(MakeStream, "c_plmkstrm");
    m_Library.Resolve(CharacterSize, "c_plschr");
    m_Library.Resolve(SetColour, "c_plscol0");
    m_Library.Resolve(Device, "c_plsdev");
    m_Library.Resolve(FileName, "c_plsfnam");
    m_Library.Resolve(Page, "c_plspage");
    m_Library.Resolve(SetStream, "c_plsstrm");
    m_Library.Resolve(Subpages, "c_plssub");
    m_Library.Resolve(Symbols, "c_plstring");
    m_Library.Resolve(Viewport, "c_plvpor");
    m_Library.Resolve(Width, "c_plwidth");
    m_Library.Resolve(Window, "c_plwind");
}

}  // namespace Korvan::App
