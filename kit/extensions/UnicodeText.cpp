/*
 * Decodes and encodes UTF-8 and sorts characters into decimal digits and white space. The
 * functions that take a whole text walk it by calling Decode at an offset and advancing by the
 * length it returns. That length is at least 1 even for an invalid byte, so the loops end. An
 * invalid byte arrives as U+FFFD, which is neither a digit nor white space.
 */
#include "kit/extensions/UnicodeText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Korvan::Common::SDK::UnicodeText {
namespace {

// The decimal-digit blocks of Unicode 14.0.0 (category Nd), in code-point order.
constexpr std::pair<char32_t, char32_t> c_DigitRanges[] = {
    {0x30, 0x39}, {0x660, 0x669}, {0x6F0, 0x6F9}, {0x7C0, 0x7C9}, {0x966, 0x96F}, {0x9E6, 0x9EF},
    {0xA66, 0xA6F}, {0xAE6, 0xAEF}, {0xB66, 0xB6F}, {0xBE6, 0xBEF}, {0xC66, 0xC6F}, {0xCE6, 0xCEF},
    {0xD66, 0xD6F}, {0xDE6, 0xDEF}, {0xE50, 0xE59}, {0xED0, 0xED9}, {0xF20, 0xF29}, {0x1040, 0x1049},
    {0x1090, 0x1099}, {0x17E0, 0x17E9}, {0x1810, 0x1819}, {0x1946, 0x194F}, {0x19D0, 0x19D9}, {0x1A80, 0x1A89},
    {0x1A90, 0x1A99}, {0x1B50, 0x1B59}, {0x1BB0, 0x1BB9}, {0x1C40, 0x1C49}, {0x1C50, 0x1C59}, {0xA620, 0xA629},
    {0xA8D0, 0xA8D9}, {0xA900, 0xA909}, {0xA9D0, 0xA9D9}, {0xA9F0, 0xA9F9}, {0xAA50, 0xAA59}, {0xABF0, 0xABF9},
    {0xFF10, 0xFF19}, {0x104A0, 0x104A9}, {0x10D30, 0x10D39}, {0x11066, 0x1106F}, {0x110F0, 0x110F9},
    {0x11136, 0x1113F}, {0x111D0, 0x111D9}, {0x112F0, 0x112F9}, {0x11450, 0x11459}, {0x114D0, 0x114D9},
    {0x11650, 0x11659}, {0x116C0, 0x116C9}, {0x11730, 0x11739}, {0x118E0, 0x118E9}, {0x11950, 0x11959},
    {0x11C50, 0x11C59}, {0x11D50, 0x11D59}, {0x11DA0, 0x11DA9}, {0x16A60, 0x16A69}, {0x16AC0, 0x16AC9},
    {0x16B50, 0x16B59}, {0x1D7CE, 0x1D7FF}, {0x1E140, 0x1E149}, {0x1E2F0, 0x1E2F9}, {0x1E950, 0x1E959},
    {0x1FBF0, 0x1FBF9},
};

}  // namespace

// `offset` must be below text.size(), as the lead byte is read before any length check. For E2 82
// AC the lead gives length 3 and value 2; the next bytes make it 0x82 and then 0x20AC.
CodePoint Decode(std::string_view text, std::size_t offset) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        // A continuation byte or a byte from F8 up cannot start a sequence. Consuming just one
        // lets decoding resume at the next byte.
        return {0xFFFD, 1};
    }
    // Comes before the loop, which would otherwise read past the end of a text cut off inside a
    // sequence.
    if (offset + length > text.size()) return {0xFFFD, 1};
    for (std::size_t i = 1; i < length; ++i) {
        // Only the lead is consumed, so the byte that broke the sequence is decoded by itself: E2
        // 41 42 yields U+FFFD, "A" and "B".
        if ((byte(i) & 0xC0) != 0x80) return {0xFFFD, 1};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    constexpr char32_t c_Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length. C0 80 decodes to 0 with length 2, below the
    // smallest value 0x80, and is refused as overlong.
    if (value < c_Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0xFFFD, 1};
    return {value, length};
}

// Chooses the shortest form by range: U+00E9 becomes C3 A9. The value is not checked, so the
// caller must pass a valid code point that is not a surrogate.
void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsDecimalDigit(char32_t c) {
    // Finds the first range starting after c, which leaves the one before it as the only
    // candidate; the table must stay sorted and free of overlaps. For 0x665 the search stops at
    // 0x6F0, and 0x660 to 0x669 contains it. For 0x20 there is no earlier range, hence the test
    // against begin.
    const auto it = std::upper_bound(std::begin(c_DigitRanges), std::end(c_DigitRanges), c,
                                     [](char32_t v, const auto& range) { return v < range.first; });
    return it != std::begin(c_DigitRanges) && c <= std::prev(it)->second;
}

bool IsWhiteSpace(char32_t c) {
    // The control spaces \t \n \v \f \r and U+0085, then the separators Zs, Zl and Zp.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    // Ends at U+200A because the zero-width space U+200B is a format character, not a separator.
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool AllDecimalDigits(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint cp = Decode(text, i);
        if (!IsDecimalDigit(cp.value)) return false;
        i += cp.length;
    }
    return true;
}

std::string RemoveWhiteSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint cp = Decode(text, i);
        // Copies the source bytes instead of encoding cp.value again, so an invalid byte stays as
        // it was and does not turn into U+FFFD.
        if (!IsWhiteSpace(cp.value)) out.append(text.substr(i, cp.length));
        i += cp.length;
    }
    return out;
}

bool IsBlank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint cp = Decode(text, i);
        if (!IsWhiteSpace(cp.value)) return false;
        i += cp.length;
    }
    return true;
}

}  // namespace Korvan::Common::SDK::UnicodeText
