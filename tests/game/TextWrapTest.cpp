// Wrapping the refused level's message: words, long paths, explicit breaks.
#include <gtest/gtest.h>

#include "content/TextWrap.h"

using Korvan::Content::WrapText;
using Lines = std::vector<std::string>;

TEST(TextWrap, BreaksAtSpacesThenAfterSlashesThenMidWord) {
    const struct {
        const char* text;
        size_t columns;
        Lines expected;
    } cases[] = {
        {"must be between 0.25 and 2.5", 12, {"must be", "between 0.25", "and 2.5"}},
        {"short", 40, {"short"}},
        {"in /home/player/levels", 10, {"in", "/home/", "player/", "levels"}},
        {"/tmp/a-long-folder", 16, {"/tmp/a-long-fold", "er"}},  // no slash late enough: cut where the line ends
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"one\ntwo three", 20, {"one", "two three"}},
        {"a  b", 10, {"a b"}},
    };
    for (const auto& c : cases) {
        const Lines lines = WrapText(c.text, c.columns);
        EXPECT_EQ(lines, c.expected) << c.text;
        for (const std::string& line : lines) EXPECT_LE(line.size(), c.columns) << c.text;
    }
}
