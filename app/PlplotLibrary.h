#pragma once
// PLplot, loaded when a balance chart is drawn rather than linked: the library and its helpers
// (five shared objects) would cost every other command their dynamic linking at start-up, while
// only `korvan balance` draws with it.
#include <plplot.h>

#include <string>

#include "platform/engine/SharedLibrary.h"

namespace Korvan::App {

class PlplotLibrary {
public:
    // Loads the library and every function below; on failure `Loaded()` is false and `Error()` says why.
    PlplotLibrary();

    bool Loaded() const { return m_Library.Loaded(); }
    const std::string& Error() const { return m_Library.Error(); }

    decltype(&::c_pladv) Advance = nullptr;
    decltype(&::c_plbox) Box = nullptr;
    decltype(&::c_plcol0) Colour = nullptr;
    decltype(&::c_plend1) EndStream = nullptr;
    decltype(&::c_plfill) Fill = nullptr;
    decltype(&::c_plgstrm) GetStream = nullptr;
    decltype(&::c_plinit) Init = nullptr;
    decltype(&::c_pllab) Labels = nullptr;
    decltype(&::c_pllegend) Legend = nullptr;
    decltype(&::c_plline) Line = nullptr;
    decltype(&::c_plmkstrm) MakeStream = nullptr;
    decltype(&::c_plschr) CharacterSize = nullptr;
    decltype(&::c_plscol0) SetColour = nullptr;
    decltype(&::c_plsdev) Device = nullptr;
    decltype(&::c_plsfnam) FileName = nullptr;
    decltype(&::c_plspage) Page = nullptr;
    decltype(&::c_plsstrm) SetStream = nullptr;
    decltype(&::c_plssub) Subpages = nullptr;
    decltype(&::c_plstring) Symbols = nullptr;
    decltype(&::c_plvpor) Viewport = nullptr;
    decltype(&::c_plwidth) Width = nullptr;
    decltype(&::c_plwind) Window = nullptr;

private:
    Engine::SharedLibrary m_Library;
};

}  // namespace Korvan::App
