#pragma once
// Text extensions: colouring a text from an HTML colour string.
#include <string>

#include "platform/engine/Text.h"

namespace Korvan::SDK::TextEx {

// "FF0000" or "#FF0000" (also #RGB, #RGBA, #RRGGBBAA); a text that does not parse makes the text
// transparent black. A missing component fails with a NullReferenceException.
void SetColor(Engine::Text* textComponent, std::string hexColor);

}  // namespace Korvan::SDK::TextEx
