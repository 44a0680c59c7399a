#pragma once
// How a finished level is printed: a line for people, or a JSON object for tools.
#include <string>
#include <vector>

#include "app/Bot.h"

namespace Korvan::App {
std::string FormatLevelLine(const LevelResult& r);
std::string FormatLevelJson(const LevelResult& r);
std::string FormatSummary(const std::vector<LevelResult>& all);
}  // namespace Korvan::App
