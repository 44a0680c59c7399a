#pragma once
// The character classes of the kit's three fixed text patterns ("^\d*$", "\d+", "\s"), with the
// meaning those classes have for Unicode text: \d is any decimal digit (category Nd, in any
// script), \s any white space (the separators of category Z and the control spaces). Texts are
// UTF-8; a byte that does not start a valid sequence counts as one character of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace Korvan::Common::SDK::UnicodeText {

// One decoded character: its code point (U+FFFD for an invalid byte) and its length in bytes.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
};
CodePoint Decode(std::string_view text, std::size_t offset);

// Appends the UTF-8 form of `c` to `out`.
void Encode(char32_t c, std::string& out);

bool IsDecimalDigit(char32_t c);
bool IsWhiteSpace(char32_t c);

// Whether every character of `text` is a decimal digit (an empty text is).
bool AllDecimalDigits(std::string_view text);
// `text` without its white-space characters.
std::string RemoveWhiteSpace(std::string_view text);
// Whether every character is white space (an empty text is).
bool IsBlank(std::string_view text);

}  // namespace Korvan::Common::SDK::UnicodeText
