/*
 * Turns a number into rich-text sprite tags. SetSpriteNumber joins an optional sign tag from
 * GetRichSign to the digit tags from GetRichNumber, and both write their tags through Tag.
 */
#include "kit/ui/RichTextEx.h"

#include <cstdint>
#include <optional>
#include <string>

#include "kit/extensions/UnicodeText.h"

namespace Korvan::SDK::RichTextEx {
namespace {

std::string Tag(std::string_view spriteAssetName, int index) {
    if (Common::SDK::UnicodeText::IsBlank(spriteAssetName)) return "<sprite index=" + std::to_string(index) + ">";
    return "<sprite=\"" + std::string(spriteAssetName) + "\" index=" + std::to_string(index) + ">";
}

std::optional<std::string> GetRichSign(const Engine::Text* textComponent, int number, std::string_view spriteAssetName,
                                       bool needSign, int signIndex) {
    // Negative numbers and positive ones with needSign show the same signIndex, so the caller
    // picks the glyph that suits the number.
    if (!textComponent || (number >= 0 && !needSign)) return std::nullopt;
    return Tag(spriteAssetName, signIndex);
}

std::optional<std::string> GetRichNumber(const Engine::Text* textComponent, int number, std::string_view spriteAssetName) {
    if (!textComponent) return std::nullopt;
    // In 64 bits, so the magnitude of the smallest int exists.
    const std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : static_cast<int64_t>(number));
    std::string out;
    // The character's distance from '0' is the sprite index: 407 gives sprites 4, 0 and 7, and 0
    // gives the single sprite 0.
    for (char d : digits) out += Tag(spriteAssetName, d - '0');
    return out;
}

}  // namespace

void SetSpriteNumber(Engine::Text* textComponent, int number, std::string_view spriteAssetName, bool needSign, int signIndex) {
    if (!textComponent || !textComponent->IsAlive()) return;
    // A missing sign becomes an empty string: -12 with signIndex 10 shows sprites 10, 1, 2, while
    // 12 without needSign shows 1, 2.
    textComponent->SetText(GetRichSign(textComponent, number, spriteAssetName, needSign, signIndex).value_or("") +
                           GetRichNumber(textComponent, number, spriteAssetName).value_or(""));
}

}  // namespace Korvan::SDK::RichTextEx
