/*
 * Parses a hash-prefixed hex colour in two passes: length and digits are checked first, then the
 * channels are converted, so out is written only on success.
 */
#include "platform/engine/ColorUtility.h"

namespace Korvan::Engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view html, Color& out) {
    if (html.empty() || html[0] != '#') return false;
    const std::string_view hex = html.substr(1);
    const size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Starting at 1 leaves alpha opaque when only three channels are read.
    float value[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < channels; ++i) {
        // A short digit counts as itself doubled: F gives 15 * 17 = 255, the same as FF, 15 * 16 +
        // 15.
        const int byte = shortForm ? HexDigit(hex[i]) * 17 : HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]);
        value[i] = static_cast<float>(byte) / 255.0f;
    }
    out = Color(value[0], value[1], value[2], value[3]);
    return true;
}

}  // namespace Korvan::Engine
