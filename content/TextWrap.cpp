/*
 * Wraps text greedily. WrapText splits it at newlines and hands each paragraph to WrapParagraph,
 * which packs words into a current line and appends finished lines to the shared list.
 */
#include "content/TextWrap.h"

#include <algorithm>

namespace Korvan::Content {

namespace {
void WrapParagraph(std::string_view text, size_t columns, std::vector<std::string>& lines) {
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        // Skips runs of spaces; words are rejoined below with a single one.
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = text.find(' ', at);
        std::string_view word = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at += word.size();
        // A word longer than a line gets lines of its own, cut after a '/' where one is in the
        // second half of the line (a path breaks between its folders).
        if (word.size() > columns && !line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
        }
        while (word.size() > columns) {
            size_t cut = word.substr(0, columns).rfind('/');
            // With 20 columns, a last slash at index 9 is used and the cut falls after it; at
            // index 8 it is too early and the word is cut at 20.
            cut = cut != std::string_view::npos && cut + 1 >= columns / 2 ? cut + 1 : columns;
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        // The 1 is the joining space: with 10 columns, a line of 5 takes a word of 4 but not one
        // of 5.
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
}
}  // namespace

std::vector<std::string> WrapText(std::string_view text, size_t columns) {
    // With zero columns the cutting loop would remove nothing and never end.
    columns = std::max<size_t>(columns, 1);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const size_t before = lines.size();
        WrapParagraph(paragraph, columns, lines);
        // A paragraph without words adds no line by itself; this keeps its break.
        if (lines.size() == before) lines.emplace_back();
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace Korvan::Content
