/*
 * Completes an HTML colour string and applies the parsed colour to a text component.
 */
#include "kit/extensions/TextEx.h"

#include "platform/engine/ColorUtility.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK::TextEx {

void SetColor(Engine::Text* textComponent, std::string hexColor) {
    if (!textComponent) throw NullReferenceException("TextEx.SetColor: the text component is missing.");
    // The "#" is added only when the string contains none: "FF0000" becomes "#FF0000", and
    // "#FF0000" stays.
    if (hexColor.find('#') == std::string::npos) hexColor = std::string(1, '#') + hexColor;
    Engine::Color color(0, 0, 0, 0);
    Engine::ColorUtility::TryParseHtmlString(hexColor, color);
    textComponent->SetColor(color);
}

}  // namespace Korvan::SDK::TextEx
