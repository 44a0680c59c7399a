// Game states to progression events, the start-up hooks and the service start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "essential/AnalyticsBehaviour.h"
#include "essential/AnalyticsInitializer.h"
#include "essential/Framework.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;
using Korvan::Services::AnalyticsEvent;
using Korvan::Services::AnalyticsService;

namespace {
using Names = std::vector<std::string>;

// Checks the path from a raised game state to a recorded analytics event. SetUp opens the
// in-memory service and registers the start-up hooks but leaves Boot to each test, so that the
// moment before start-up can be checked too. After Boot, a test adds a LevelManager for the level
// name, sets the score, raises states through GameStateObservable and reads the events back. The
// last tests cover the life of the single AnalyticsBehaviour and the start of the service.
class AnalyticsBehaviourTest : public Korvan::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsService::Reset();
        AnalyticsService::OpenInMemory();
        World().SetBuildList({{"Main", nullptr}});
        // The framework object has to exist before AnalyticsBehaviour::Lay runs, because that
        // attaches its component to it; hence this hook comes before the scene load and the other
        // after it.
        World().AddStartupHookBeforeSceneLoad(&Framework::Lay);
        World().AddStartupHookAfterSceneLoad(&Internal::AnalyticsInitializer::InitAnalytics);
        World().AddStartupHookAfterSceneLoad(&AnalyticsBehaviour::Lay);
    }
    // A level manager that plays no levels, standing at `levelIndex`.
    static LevelManager& AddLevelManager(int32_t levelIndex) {
        auto* levels = Entity::Create("LevelManager")->AddComponent<LevelManager>();
        levels->SetLevelIndex(levelIndex);
        return *levels;
    }
    // Goes through the observable, as the behaviour has no direct call for a state; the events can
    // be read as soon as this returns.
    static void Raise(GameState state) { GameStateObservable::Singleton().Update(state); }
};
}  // namespace

TEST_F(AnalyticsBehaviourTest, ReadyWinAndLoseSendTheLevelsEvents) {
    World().Boot();
    AddLevelManager(3);
    Score::Singleton();

    Raise(GameState::Ready);
    // The score is changed between the states to show that each event takes the value at its own
    // moment: 240 for the win, 17 for the loss, and none for the start.
    Score::Singleton().SetValue(240);
    Raise(GameState::Win);
    Score::Singleton().SetValue(17);
    Raise(GameState::Lose);

    const auto events = AnalyticsService::Events();
    ASSERT_EQ(events.size(), 3u);
    const Names level3{"Progression0", "Level_3"};
    EXPECT_EQ(events[0].status, "start");
    EXPECT_EQ(events[0].progression, level3);
    EXPECT_EQ(events[0].score, std::nullopt);
    EXPECT_EQ(events[1].status, "complete");
    EXPECT_EQ(events[1].progression, level3);
    EXPECT_EQ(events[1].score, 240) << "the score as it is, not ×100";
    EXPECT_EQ(events[2].status, "fail");
    EXPECT_EQ(events[2].progression, level3);
    EXPECT_EQ(events[2].score, 17);
}

TEST_F(AnalyticsBehaviourTest, ReadyWithNoLevelLoadedNamesLevelMinusOne) {
    World().Boot();
    // The index goes into the name unchanged, minus sign included, so -1 gives "Level_-1".
    AddLevelManager(-1);
    Raise(GameState::Ready);
    const auto events = AnalyticsService::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].progression, (Names{"Progression0", "Level_-1"}));
}

TEST_F(AnalyticsBehaviourTest, WithoutALevelManagerAnErrorIsReportedInstead) {
    World().Boot();
    // Without a manager there is no level to name: the start event is replaced by one error event,
    // and the exception doesn't reach the code that raised the state.
    Raise(GameState::Ready);
    const auto events = AnalyticsService::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "error");
    EXPECT_NE(events[0].message.find("no LevelManager is registered"), std::string::npos) << events[0].message;
}

TEST_F(AnalyticsBehaviourTest, LayAttachesOneInstanceToTheFrameworkObject) {
    World().Boot();
    // Boot has already run Lay through its hook, so this is the second call and the one after the
    // frame is the third; both must leave the first instance in place.
    AnalyticsBehaviour::Lay();
    Frames(1);
    AnalyticsBehaviour::Lay();
    ASSERT_NE(AnalyticsBehaviour::Instance(), nullptr);
    Entity& framework = Framework::Singleton()->GetEntity();
    EXPECT_EQ(&AnalyticsBehaviour::Instance()->GetEntity(), &framework);
    EXPECT_EQ(framework.GetComponents<AnalyticsBehaviour>().size(), 1u);

    AddLevelManager(1);
    Raise(GameState::Ready);
    EXPECT_EQ(AnalyticsService::Events().size(), 1u) << "one instance, one event";
}

TEST_F(AnalyticsBehaviourTest, ADestroyedInstanceSendsNothingMore) {
    World().Boot();
    AddLevelManager(1);
    Destroy(AnalyticsBehaviour::Instance());
    // The frame lets the destruction take effect before Instance is expected to be null.
    Frames(1);
    EXPECT_EQ(AnalyticsBehaviour::Instance(), nullptr);
    Raise(GameState::Ready);
    Raise(GameState::Win);
    EXPECT_TRUE(AnalyticsService::Events().empty());
}

TEST_F(AnalyticsBehaviourTest, StartUpInitializesTheService) {
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    World().Boot();
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    EXPECT_TRUE(AnalyticsService::Events().empty()) << "starting the service sends nothing";
}

TEST_F(AnalyticsBehaviourTest, InitAndEachTrackingAnswerInitializeTheService) {
    using Internal::AnalyticsInitializer;
    // Member pointers let one loop run the five entry points; whatever the answer to the tracking
    // question, the service must start.
    for (void (AnalyticsInitializer::*start)() :
         {&AnalyticsInitializer::Init, &AnalyticsInitializer::OnTrackingNotDetermined,
          &AnalyticsInitializer::OnTrackingRestricted, &AnalyticsInitializer::OnTrackingDenied,
          &AnalyticsInitializer::OnTrackingAuthorized}) {
        // Clears the initialised state left by the previous pass, which would otherwise hide an
        // entry point that does nothing.
        AnalyticsService::Reset();
        (AnalyticsInitializer::Singleton().*start)();
        EXPECT_TRUE(AnalyticsService::IsInitialized());
    }
}
