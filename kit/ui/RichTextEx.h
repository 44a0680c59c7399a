#pragma once
// Score texts drawn with digit sprites: rich-text sprite tags, one per digit, after an optional
// sign glyph.
#include <string_view>

#include "platform/engine/Text.h"

namespace Korvan::SDK::RichTextEx {

// text = the sign tag (for a negative number always, for another only with `needSign`; sprite
// `signIndex`) followed by one tag per decimal digit of |number| (digit d shows sprite d). A blank
// asset name gives "<sprite index=N>", another "<sprite=\"name\" index=N>". Nothing when the text
// component is missing.
void SetSpriteNumber(Engine::Text* textComponent, int number, std::string_view spriteAssetName, bool needSign, int signIndex);

}  // namespace Korvan::SDK::RichTextEx
