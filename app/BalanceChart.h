#pragma once
// The balance report's picture: win rate per level above, the score band (p10 to p90, with the
// median and the mean) per level below. Drawn with PLplot's cairo PNG driver, loaded when a chart is drawn.
#include <filesystem>
#include <string>
#include <vector>

#include "app/BalanceSummary.h"

namespace Korvan::App {

// Writes a PNG; returns an empty string, or what went wrong.
std::string DrawBalanceChart(const std::vector<LevelBalance>& levels, const std::filesystem::path& png, int plays);

}  // namespace Korvan::App
