/*
 * Supplies the two passes behind natural order: one measures digit runs, the other pads them so
 * that plain byte comparison ranks item2 before item10. The width must be the longest run over all
 * texts being compared, so every text is measured before any is padded.
 */
#include "kit/extensions/ArrayEx.h"

#include "kit/extensions/UnicodeText.h"

namespace Korvan::Common::SDK::ArrayEx {

std::size_t LongestDigitRun(std::string_view text) {
    std::size_t longest = 0, run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const UnicodeText::CodePoint cp = UnicodeText::Decode(text, i);
        run = UnicodeText::IsDecimalDigit(cp.value) ? run + 1 : 0;
        longest = std::max(longest, run);
        i += cp.length;
    }
    return longest;
}

std::string PadDigitRuns(std::string_view text, std::size_t width) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        UnicodeText::CodePoint cp = UnicodeText::Decode(text, i);
        if (!UnicodeText::IsDecimalDigit(cp.value)) {
            out.append(text.substr(i, cp.length));
            i += cp.length;
            continue;
        }
        const std::size_t start = i;
        std::size_t characters = 0;
        while (i < text.size() && UnicodeText::IsDecimalDigit((cp = UnicodeText::Decode(text, i)).value)) {
            i += cp.length;
            ++characters;
        }
        // The check keeps the unsigned subtraction from wrapping; at width 2, "item2" becomes
        // "item02" and "item10" stays.
        if (characters < width) out.append(width - characters, '0');
        out.append(text.substr(start, i - start));
    }
    return out;
}

}  // namespace Korvan::Common::SDK::ArrayEx
