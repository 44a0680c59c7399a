#pragma once
// The numbers of a balance report: per level, how often the bot wins, the spread of its scores,
// how it lands and what ends its failed plays; as CSV rows and as a summary for people.
#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/BalancePlay.h"

namespace Korvan::App {

struct LevelBalance {
    int level = 0;
    int plays = 0;
    int unfinished = 0;  // plays that stalled or ran out of frames; counted as lost
    double winRate = 0;
    double meanScore = 0;
    int p10 = 0, p50 = 0, p90 = 0;  // nearest-rank percentiles of the score
    double meanStars = 0;
    std::array<int, 3> multipliers{};  // wins landed on x1, x2, x3
    double meanSeconds = 0;            // over the finished plays
    std::string commonLoss;            // the most frequent cause of loss (ties: the first in name order); empty without losses
};

// Nearest-rank percentile (0 < p <= 100) of a sorted, non-empty list.
int Percentile(const std::vector<int>& sorted, int p);

// One row per level present in `plays`, in level order.
std::vector<LevelBalance> SummariseLevels(const std::vector<PlayRecord>& plays);

void WriteBalanceCsv(std::ostream& out, const std::vector<LevelBalance>& levels);
std::string FormatBalanceTable(const std::vector<LevelBalance>& levels);

}  // namespace Korvan::App
