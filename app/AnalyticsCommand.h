#pragma once
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace Korvan::App {
// Prints the analytics queue of the data directory, one event per line.
int PrintAnalytics(const std::filesystem::path& dataDir, bool json, std::optional<size_t> tail, std::ostream& out,
                   std::ostream& err);
}  // namespace Korvan::App
