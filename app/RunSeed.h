#pragma once
// Seeds every random generator of a run, so the same seed replays the same game.
#include <cstdint>
#include <optional>

namespace Korvan::App {
// Returns the seed used (a clock-based one when none is given).
uint32_t SeedRun(std::optional<uint32_t> seed);
}
