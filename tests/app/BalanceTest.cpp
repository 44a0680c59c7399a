// The balance report: its numbers on a hand-made set of plays, the CSV they become, and plays
// on the real game that come out the same however many worlds play them at once.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

#include "app/BalanceCommand.h"
#include "app/BalancePlay.h"
#include "app/BalanceSummary.h"
#include "platform/engine/Debug.h"

using namespace Korvan;
using App::PlayRecord;

namespace {
// Checks the balance report from its arithmetic up to real plays. Hand-made records for won, lost
// and unfinished plays go through SummariseLevels, and its rows through WriteBalanceCsv, so the
// expected numbers can be worked out by hand. The last test plays real levels through PlayAll with
// one worker and with three, and compares the records field by field.
PlayRecord Won(int level, int score, int stars, int multiplier, double seconds) {
    return {level, true, true, score, stars, multiplier, seconds, ""};
}
PlayRecord Lost(int level, int score, int stars, double seconds, std::string cause) {
    return {level, true, false, score, stars, 0, seconds, std::move(cause)};
}
// An unfinished play has zeros for its numbers and carries the reason in the field that holds a
// lost play's cause.
PlayRecord Unfinished(int level) { return {level, false, false, 0, 0, 0, 0, "no end within 14400 frames"}; }

// The tuple holds references into the record, so it may be used only while that record lives. A
// new field of PlayRecord must be added here or the comparison will ignore it.
auto Key(const PlayRecord& r) { return std::tie(r.level, r.finished, r.won, r.score, r.stars, r.multiplier, r.seconds, r.lossCause); }
}  // namespace

TEST(BalanceSummary, PercentilesAreNearestRank) {
    const std::vector<int> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const struct {
        std::vector<int> sorted;
        int p, expected;
    } cases[] = {{ten, 10, 1}, {ten, 50, 5}, {ten, 90, 9}, {ten, 100, 10}, {{7}, 10, 7}, {{7}, 90, 7}, {{1, 2, 3}, 50, 2}, {{1, 2, 3}, 90, 3}};
    // Nearest rank takes the value at position p * n / 100, rounded up and counted from 1. For
    // three values p50 gives 1.5, so the second, and p90 gives 2.7, so the third; a single value
    // answers for every percentile here.
    for (const auto& c : cases) EXPECT_EQ(App::Percentile(c.sorted, c.p), c.expected) << "p" << c.p << " of " << c.sorted.size();
}

TEST(BalanceSummary, EachLevelsNumbersComeFromItsOwnPlays) {
    // Level 2 listed first and mixed in: rows come out in level order, each from its own plays.
    const std::vector<PlayRecord> plays{
        Won(2, 100, 3, 3, 10),
        Won(1, 50, 1, 1, 8),
        Lost(1, 10, 0, 4, "bomb at depth 5"),
        Won(1, 70, 2, 3, 12),
        Lost(1, 20, 1, 6, "bomb at depth 2"),
        Lost(1, 30, 1, 2, "bomb at depth 5"),
        Unfinished(1),
    };
    const auto levels = App::SummariseLevels(plays);
    ASSERT_EQ(levels.size(), 2u);

    const App::LevelBalance& one = levels[0];
    EXPECT_EQ(one.level, 1);
    EXPECT_EQ(one.plays, 6);
    EXPECT_EQ(one.unfinished, 1);
    // The unfinished play counts in the divisor: two wins in six plays, not in five. The mean
    // score and mean stars below divide by six as well.
    EXPECT_DOUBLE_EQ(one.winRate, 2.0 / 6);
    EXPECT_DOUBLE_EQ(one.meanScore, (50 + 10 + 70 + 20 + 30 + 0) / 6.0);
    // Scores sorted: 0 10 20 30 50 70.
    EXPECT_EQ(one.p10, 0);
    // Half of six is rank 3, so the third score, 20, with no averaging with the 30 after it. For
    // p90 the rank is 5.4, rounded up to 6, which gives 70.
    EXPECT_EQ(one.p50, 20);
    EXPECT_EQ(one.p90, 70);
    EXPECT_DOUBLE_EQ(one.meanStars, 5 / 6.0);
    // Slot 0 counts wins at x1, slot 1 at x2 and slot 2 at x3. Losses, whose multiplier is 0, are
    // in none of them.
    EXPECT_EQ(one.multipliers, (std::array<int, 3>{1, 0, 1}));
    EXPECT_DOUBLE_EQ(one.meanSeconds, (8 + 4 + 12 + 6 + 2) / 5.0);  // the unfinished play has no end
    // This cause appears twice among the losses, against once for depth 2.
    EXPECT_EQ(one.commonLoss, "bomb at depth 5");

    const App::LevelBalance& two = levels[1];
    EXPECT_EQ(two.level, 2);
    EXPECT_DOUBLE_EQ(two.winRate, 1.0);
    EXPECT_EQ(two.commonLoss, "");
}

TEST(BalanceSummary, TheCsvHasOneRowPerLevelWithFixedDigits) {
    // Worked by hand: one win in three is 0.3333, scores 90 + 15 + 0 average 35.00, two stars over
    // three plays make 0.667, and the two finished plays average 7.375 s, written as 7.38. The
    // comma in the cause makes the CSV field need quotes.
    const auto levels = App::SummariseLevels({Won(3, 90, 2, 2, 11.5), Lost(3, 15, 0, 3.25, "bomb at depth 1, left"), Unfinished(3)});
    std::ostringstream csv;
    App::WriteBalanceCsv(csv, levels);
    EXPECT_EQ(csv.str(),
              "level,plays,win_rate,mean_score,p10_score,p50_score,p90_score,mean_stars,wins_x1,wins_x2,wins_x3,mean_seconds,"
              "unfinished,common_loss\n"
              "3,3,0.3333,35.00,0,15,90,0.667,0,1,0,7.38,1,\"bomb at depth 1, left\"\n");
}

TEST(BalanceCommand, LevelRangesAreCheckedAndNamedInTheError) {
    const struct {
        const char* text;
        bool ok;
        int first, last;
    } cases[] = {{"1-20", true, 1, 20}, {"7", true, 7, 7}, {"3-5", true, 3, 5}, {"0-5", false, 0, 0}, {"5-3", false, 0, 0},
                 {"1-21", false, 0, 0}, {"a-b", false, 0, 0}, {"1-2x", false, 0, 0}, {"", false, 0, 0}};
    for (const auto& c : cases) {
        // Starts at values no valid range has, so a successful parse that failed to set them would
        // show.
        int first = -1, last = -1;
        std::ostringstream err;
        EXPECT_EQ(App::ParseLevelRange(c.text, 20, first, last, err), c.ok) << c.text;
        // The bounds are compared only after a success; the zeros in the failing rows are fillers.
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(last, c.last) << c.text;
        } else {
            EXPECT_NE(err.str().find(std::string("\"") + c.text + "\""), std::string::npos) << err.str();
        }
    }
}

TEST(BalancePlays, TheSamePlaysComeOutTheSameOnOneThreadOrMany) {
    Engine::Debug::SetEchoToStderr(false);
    std::vector<App::PlayTask> tasks;
    for (int level : {7, 9})  // levels with bombs, so some plays are lost
        for (int i = 0; i < 4; ++i) tasks.push_back({level, App::PlaySeed(5, level, i)});

    // The same eight tasks are played by one worker and then by three.
    const auto alone = App::PlayAll(tasks, 1, KORVAN_TEST_CONTENT_DIR);
    const auto together = App::PlayAll(tasks, 3, KORVAN_TEST_CONTENT_DIR);
    ASSERT_EQ(alone.size(), tasks.size());
    ASSERT_EQ(together.size(), tasks.size());
    std::set<int> scores;
    int lost = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Matched by index, so results must come back in task order, whichever play ends first.
        EXPECT_EQ(Key(alone[i]), Key(together[i])) << "play " << i;
        const PlayRecord& r = alone[i];
        EXPECT_EQ(r.level, tasks[i].level);
        EXPECT_TRUE(r.finished) << r.lossCause;
        EXPECT_GT(r.seconds, 1.0);
        if (r.won) {
            EXPECT_GE(r.multiplier, 1);
            EXPECT_LE(r.multiplier, 3);
            EXPECT_EQ(r.lossCause, "");
        } else {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // depth after it varies.
            EXPECT_EQ(r.lossCause.rfind("bomb at depth ", 0), 0u) << r.lossCause;
            ++lost;
        }
        scores.insert(r.score);
    }
    EXPECT_GT(lost, 0) << "these seeds used to lose a play; without one the causes go untested";
    EXPECT_GT(scores.size(), 1u) << "every play scored the same: the seeds do not reach the game";
    // A play's outcome is its own: played alone, after nothing else, it is the same.
    EXPECT_EQ(Key(App::PlayLevelOnce(tasks.back(), KORVAN_TEST_CONTENT_DIR)), Key(alone.back()));
}
