/*
 * Checks command-line text before it is used: two CLI11 validators for numbers, a parser for sizes
 * and a test of the first argument against the subcommands. A validator returns an empty string
 * for good input and the error message otherwise. The fixed part of that message is built once and
 * captured by value, so it outlives the function that made it.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Korvan::App {

namespace {
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

CLI::Validator WholeNumber(long min, long max) {
    std::ostringstream range;
    if (max == std::numeric_limits<long>::max())
        range << "of at least " << min;
    else
        range << "from " << min << " to " << max;
    const std::string expected = "must be a whole number " + range.str();
    return CLI::Validator(
        [min, max, expected](std::string& text) -> std::string {
            long value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // Conversion must reach the end of the text, so "12x" fails, and so do " 5" and "+5",
            // which from_chars does not accept. A number too large for a long sets ec.
            if (ec != std::errc() || stop != end || value < min || value > max) return expected + ", not " + Quoted(text);
            return {};
        },
        max == std::numeric_limits<long>::max() ? "INT >= " + std::to_string(min) : "INT " + std::to_string(min) + " to " + std::to_string(max));
}

CLI::Validator GameSeconds(double maxSeconds) {
    std::ostringstream limit;
    limit << maxSeconds;
    const std::string expected = "must be 0 to " + limit.str() + " seconds of game time" + (maxSeconds == 3600 ? " (one hour)" : "");
    return CLI::Validator(
        [maxSeconds, expected](std::string& text) -> std::string {
            size_t used = 0;
            double value = -1;
            try {
                value = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The length test refuses trailing text such as "10s". The finite test is needed for
            // "nan", which would slip through both range comparisons.
            if (used == 0 || used != text.size() || !std::isfinite(value) || value < 0 || value > maxSeconds)
                return expected + ", not " + Quoted(text);
            return {};
        },
        "SECONDS 0 to " + limit.str());
}

bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    // After the height the stream must be at its end: "640x480" passes, "640x480p" does not.
    if (!(in >> w >> x >> h) || x != 'x' || in.peek() != std::char_traits<char>::eof()) return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

std::string SubcommandProblem(CLI::App& cli, int argc, const char* const* argv) {
    if (argc > 1 && argv[1][0] == '-') return {};  // --help, --version, or an error CLI11 names
    std::string names;
    // With a filter CLI11 returns the registered subcommands; without one it would return only
    // those already parsed.
    for (const CLI::App* sub : cli.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->get_name() == (argc > 1 ? argv[1] : "")) return {};
        names += (names.empty() ? "" : ", ") + sub->get_name();
    }
    const std::string list = "; the commands are " + names + " (see korvan --help)";
    if (argc <= 1) return "korvan: a command is required" + list;
    return "korvan: unknown command " + Quoted(argv[1]) + list;
}

}  // namespace Korvan::App
