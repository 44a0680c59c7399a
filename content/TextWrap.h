#pragma once
// Breaks a text into lines of at most a number of characters, for text drawn as single lines.
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Content {

// Lines of at most `columns` characters (UTF-8 bytes count as characters; the texts wrapped
// here are paths and messages). Breaks at spaces, else after a '/' (a long path), else
// mid-word; keeps "\n" as a break. No line is empty unless the text has an empty line.
std::vector<std::string> WrapText(std::string_view text, size_t columns);

}  // namespace Korvan::Content
