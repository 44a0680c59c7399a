#pragma once
// The korvan command line's own checks: short messages where CLI11's stock validators print
// ranges to the limits of a double, and the mistakes CLI11 leaves unsaid.
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

namespace Korvan::App {

// A whole number within [min, max]: `must be a whole number of at least 1, not "0"`, or
// `must be a whole number from 0 to 1000, not "-1"`.
CLI::Validator WholeNumber(long min, long max = std::numeric_limits<long>::max());

// Seconds of game time from 0 to `maxSeconds`: `must be 0 to 3600 seconds of game time (one hour), not "4000"`.
CLI::Validator GameSeconds(double maxSeconds);

// "WIDTHxHEIGHT", each 64 to 8192 pixels and nothing after; false leaves both untouched.
bool ParseSize(const std::string& text, int& width, int& height);

// When the first argument is not an option and names none of `cli`'s subcommands (or there is
// none), the message that says so and lists them; else empty.
std::string SubcommandProblem(CLI::App& cli, int argc, const char* const* argv);

}  // namespace Korvan::App
