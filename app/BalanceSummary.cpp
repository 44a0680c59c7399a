/*
 * Condenses play records into one row of statistics per level and prints the rows as CSV or as an
 * aligned text table. SummariseLevels groups the records by level, adds up each group and takes
 * score percentiles from its sorted scores; both writers then only format the finished rows.
 */
#include "app/BalanceSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>

namespace Korvan::App {

// For five scores, p = 50 gives ceil(2.5) = 3, the third smallest, and p = 90 gives ceil(4.5) = 5,
// the largest. The result is always a score that occurred, never an average of two.
int Percentile(const std::vector<int>& sorted, int p) {
    const size_t n = sorted.size();
    size_t rank = static_cast<size_t>(std::ceil(static_cast<double>(p) / 100.0 * static_cast<double>(n)));
    return sorted[std::clamp<size_t>(rank, 1, n) - 1];
}

std::vector<LevelBalance> SummariseLevels(const std::vector<PlayRecord>& plays) {
    // The map puts the levels in ascending order, and a level exists here only once it has a play,
    // so no group below is empty. The pointers refer into `plays`.
    std::map<int, std::vector<const PlayRecord*>> byLevel;
    for (const PlayRecord& p : plays) byLevel[p.level].push_back(&p);

    std::vector<LevelBalance> out;
    for (const auto& [level, list] : byLevel) {
        LevelBalance b;
        b.level = level;
        b.plays = static_cast<int>(list.size());
        std::vector<int> scores;
        std::map<std::string, int> losses;
        int wins = 0, finished = 0;
        double score = 0, stars = 0, seconds = 0;
        for (const PlayRecord* p : list) {
            // Unfinished plays count here too: the zero score and stars PlayLevelOnce leaves them
            // lower the means and percentiles. Only the time leaves them out.
            scores.push_back(p->score);
            score += p->score;
            stars += p->stars;
            if (p->finished) {
                ++finished;
                seconds += p->seconds;
            } else {
                ++b.unfinished;
            }
            if (p->won) {
                ++wins;
                if (p->multiplier >= 1 && p->multiplier <= 3) ++b.multipliers[static_cast<size_t>(p->multiplier - 1)];
            } else {
                // Stall texts and frame counts vary, so unfinished plays share one key rather than
                // splitting into many rare causes.
                ++losses[p->finished ? p->lossCause : "unfinished"];
            }
        }
        std::sort(scores.begin(), scores.end());
        const double n = b.plays;
        b.winRate = wins / n;
        b.meanScore = score / n;
        b.meanStars = stars / n;
        // With 30, 20 and 10 seconds and a fourth play unfinished, this is 60 / 3 = 20. The check
        // avoids dividing zero by zero.
        b.meanSeconds = finished ? seconds / finished : 0;
        b.p10 = Percentile(scores, 10);
        b.p50 = Percentile(scores, 50);
        b.p90 = Percentile(scores, 90);
        int most = 0;
        // The strict comparison keeps the first name on a tie. Names compare as text, so "bomb at
        // depth 12" comes before "bomb at depth 9".
        for (const auto& [cause, count] : losses)
            if (count > most) {
                most = count;
                b.commonLoss = cause;
            }
        out.push_back(b);
    }
    return out;
}

namespace {
std::string Fixed(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}
// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    // Inner quotes are doubled: a "b" becomes "a ""b""".
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}
}  // namespace

void WriteBalanceCsv(std::ostream& out, const std::vector<LevelBalance>& levels) {
    out << "level,plays,win_rate,mean_score,p10_score,p50_score,p90_score,mean_stars,wins_x1,wins_x2,wins_x3,"
           "mean_seconds,unfinished,common_loss\n";
    // The fields must keep the order of the header above. The win rate stays a fraction here,
    // 0.5000, where the table shows 50.0%.
    for (const LevelBalance& b : levels)
        out << b.level << ',' << b.plays << ',' << Fixed(b.winRate, 4) << ',' << Fixed(b.meanScore, 2) << ',' << b.p10 << ','
            << b.p50 << ',' << b.p90 << ',' << Fixed(b.meanStars, 3) << ',' << b.multipliers[0] << ',' << b.multipliers[1] << ','
            << b.multipliers[2] << ',' << Fixed(b.meanSeconds, 2) << ',' << b.unfinished << ',' << Field(b.commonLoss) << '\n';
}

std::string FormatBalanceTable(const std::vector<LevelBalance>& levels) {
    std::string text = "level  plays  won     score p10/p50/p90     stars  x1/x2/x3      secs  most common loss\n";
    char line[256];
    for (const LevelBalance& b : levels) {
        std::snprintf(line, sizeof line, "%5d  %5d  %5.1f%%  %5d/%5d/%5d  %6.2f  %3d/%3d/%3d  %6.1f  %s\n", b.level, b.plays, b.winRate * 100,
                      b.p10, b.p50, b.p90, b.meanStars, b.multipliers[0], b.multipliers[1], b.multipliers[2], b.meanSeconds,
                      b.commonLoss.empty() ? "-" : b.commonLoss.c_str());
        text += line;
    }
    return text;
}

}  // namespace Korvan::App
