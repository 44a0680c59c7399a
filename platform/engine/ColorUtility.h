#pragma once
// The engine's HTML colour parser.
#include <string_view>

#include "platform/engine/Math.h"

namespace Korvan::Engine {

class ColorUtility {
public:
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits of either case; alpha 1 when absent).
    // On failure `out` is left untouched and false is returned.
    static bool TryParseHtmlString(std::string_view html, Color& out);
};

}  // namespace Korvan::Engine
