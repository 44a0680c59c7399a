// Whole levels of the real game, headless: a win, the column, the end zone.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/Clusters.h"
#include "game/EndBehaviour.h"
#include "game/LevelTally.h"
#include "game/Shared.h"
#include "platform/engine/Prefs.h"
#include "platform/input/InputSystem.h"
#include "platform/services/AnalyticsService.h"
#include "tests/game/GameWorld.h"

using namespace Korvan;
using Essential::GameState;
using Korvan::Testing::GameWorld;
using Services::AnalyticsService;

using LevelPlayTest = GameWorld;

// Boots the whole game and checks a level from start to stored win, then the placing of the column
// and of the end zone. The game moves itself through its states, so each test waits for Ready
// before it looks at objects or sends a touch. The level to play follows from the stored index of
// the last one won, which has to be set before booting. The later tests read the clusters and the
// stars straight from the live objects and work out the expected places again from the same
// figures.
TEST_F(LevelPlayTest, AFingerOnTheFirstLevelPlaysItToAWin) {
    // Opened before booting so that the level's start event is caught along with its completion.
    AnalyticsService::OpenInMemory();
    Boot();
    ASSERT_TRUE(RunUntilState(GameState::Ready, 5));
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Essential::Score::Singleton().Value(), 0);
    // One touch starts play; the pin then falls straight down the middle of the column.
    Input::PointerDown({540, 900});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    ASSERT_TRUE(RunUntilState(GameState::Win, 90)) << "state " << Essential::GameStateName(State());
    ASSERT_TRUE(RunUntilState(GameState::Accomplished, 3));

    const auto [balloons, stars, multiplier] = Game::CountLevel();
    EXPECT_GT(balloons, 0);
    EXPECT_GE(multiplier, 1);
    // A star is worth five balloons, and the multiplier applies to the whole sum. With 40
    // balloons, 3 stars and a multiplier of 2 the score is (40 + 15) x 2 = 110.
    EXPECT_EQ(Essential::Score::Singleton().Value(), (balloons + 5 * stars) * multiplier);
    EXPECT_EQ(Engine::Prefs::GetInt("SucceedLevelIndexKey"), 1) << "the win is stored";

    std::vector<std::string> seen;
    // Other kinds of event are passed over. The last part of the progression names the level.
    for (const auto& e : AnalyticsService::Events())
        if (e.kind == "progression") seen.push_back(e.status + ":" + e.progression.back());
    EXPECT_EQ(seen, (std::vector<std::string>{"start:Level_1", "complete:Level_1"}));
    EXPECT_EQ(AnalyticsService::Events().back().score, Essential::Score::Singleton().Value());
}

TEST_F(LevelPlayTest, TheColumnStaysInsideItsBounds) {
    Engine::Prefs::SetInt("SucceedLevelIndexKey", 9);  // plays level 10
    Boot();
    ASSERT_TRUE(RunUntilState(GameState::Ready, 5));
    ASSERT_EQ(Level(), 10);
    auto* clusters = Engine::World::Current().FindObjectOfType<Game::Clusters>();
    ASSERT_NE(clusters, nullptr);
    const auto& column = clusters->m_BalloonClusters;
    ASSERT_EQ(static_cast<int>(column.size()), clusters->m_RepeatCountLimit);
    // The least gap shrinks as levels go up. At level 10 it is 2.1 - 1.0667, about 1.033.
    const float minSpace = 2.1f - 0.10666666f * 10;
    float lowest = 0;
    for (size_t i = 0; i < column.size(); ++i) {
        Engine::Vector3 p = column[i]->GetTransform().Position();
        float r = column[i]->RealRadius();
        EXPECT_LE(std::fabs(p.x), 1.45f - r + 1e-4f) << i;
        if (i == 0) {
            EXPECT_FLOAT_EQ(p.y, -2.2f);
        } else {
            Engine::Vector3 q = column[i - 1]->GetTransform().Position();
            float pr = column[i - 1]->RealRadius();
            // These are the two ends of the range for the next centre. After a cluster at -2.2,
            // with both radii 0.5, they are -5.95 and about -4.23. A previous radius above about
            // 1.36 puts the first end above the second, so the checks sort them with min and max.
            float a = q.y + pr - r - 3.75f, b = q.y - pr - r - minSpace;
            EXPECT_GE(p.y, std::min(a, b) - 1e-4f) << i;
            EXPECT_LE(p.y, std::max(a, b) + 1e-4f) << i;
        }
        lowest = std::min(lowest, p.y);
    }
    EXPECT_FLOAT_EQ(Game::Shared::s_LastBalloonClusterY(), lowest);
    auto* end = Engine::World::Current().FindObjectOfType<Game::EndBehaviour>();
    ASSERT_NE(end, nullptr);
    // The end zone hangs 3 below the lowest centre, so a column ending at -40 puts it at -43.
    EXPECT_FLOAT_EQ(end->GetTransform().Position().y, lowest - 3.0f);
}

TEST_F(LevelPlayTest, TheEndZoneSpacesItsStarsAndShufflesTheMultipliers) {
    Boot();
    ASSERT_TRUE(RunUntilState(GameState::Ready, 5));
    auto* end = Engine::World::Current().FindObjectOfType<Game::EndBehaviour>();
    ASSERT_NE(end, nullptr);
    // The stars may arrive some frames after Ready, so the test waits up to two seconds for them.
    ASSERT_TRUE(RunUntil([&] { return !end->m_InstancesAlongMath.empty(); }, 2));
    const auto& stars = end->m_InstancesAlongMath;
    ASSERT_EQ(static_cast<int>(stars.size()), end->m_StartCount);
    // The first star is at distance 0 and the last at the curve's end, so there is one gap fewer
    // than stars. Five stars on a curve of length 8 stand 2 apart.
    float step = end->m_CurveMath->TotalDistance() / static_cast<float>(end->m_StartCount - 1);
    for (size_t i = 0; i < stars.size(); ++i) EXPECT_NEAR(stars[i]->Distance(), step * static_cast<float>(i), 1e-4f);
    EXPECT_NEAR(Game::Shared::s_EndHeight(), end->m_EndCurve->GetHeight() + 0.5f, 1e-5f);

    std::vector<int> multipliers;
    for (auto* p : Engine::World::Current().FindObjectsOfType<Game::EndPlatformScoreBehaviour>()) multipliers.push_back(p->Score());
    // The shuffle may leave any order, so the values are sorted. The check is that 1, 2 and 3 each
    // appear exactly once.
    std::sort(multipliers.begin(), multipliers.end());
    EXPECT_EQ(multipliers, (std::vector<int>{1, 2, 3}));
}
