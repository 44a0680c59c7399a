/*
 * Turns level results into text without printing anything itself. The optional interstitial field
 * is left out of both level formats when it holds no value; when it is false, the JSON says so
 * while the plain line stays silent.
 */
#include "app/LevelReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace Korvan::App {

std::string FormatLevelLine(const LevelResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "level %2d  %-4s  balloons %3d  stars %d  x%d  score %d", r.level, r.won ? "won" : "lost",
                  r.balloons, r.stars, r.multiplier, r.score);
    if (r.interstitial) return std::string(line) + (*r.interstitial ? "  interstitial" : "");
    return line;
}

// nlohmann::json sorts object keys by default, so the output order is alphabetical, not the order
// written here.
std::string FormatLevelJson(const LevelResult& r) {
    nlohmann::json j{{"level", r.level},       {"result", r.won ? "won" : "lost"}, {"balloons", r.balloons},
                     {"stars", r.stars},       {"multiplier", r.multiplier},       {"score", r.score}};
    if (r.interstitial) j["interstitial"] = *r.interstitial;
    return j.dump();
}

std::string FormatSummary(const std::vector<LevelResult>& all) {
    int won = 0;
    long total = 0;
    for (const auto& r : all) {
        won += r.won ? 1 : 0;
        total += r.score;
    }
    return std::to_string(all.size()) + " levels: " + std::to_string(won) + " won, " +
           std::to_string(static_cast<int>(all.size()) - won) + " lost, total score " + std::to_string(total);
}

}  // namespace Korvan::App
