// The game-state machine: acceptance rules, delayed requests, nested notifications, start-up.
#include <gtest/gtest.h>

#include "essential/DelayTimer.h"
#include "essential/EntryGameStateFlow.h"
#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using Korvan::Engine::Callback;
using Korvan::Testing::TestWorld;

namespace {
// Drives the game-state singleton with requests and checks the resulting state together with the
// order of its notifications. StateLog subscribes to GameStateObservable and records what arrives;
// it can also issue a further request from inside a notification. Immediate requests go through
// Update, while LazyUpdate keeps one pending state until a timer applies it. Delayed cases
// therefore need simulated time to pass and a living timer host.
class StateLog {
public:
    std::vector<std::string> entries;
    // With both left at None the log only listens, because a request for None is dropped and so
    // None is never announced.
    GameState nestOn = GameState::None, nestTo = GameState::None;
    // Only Win and Restart are recorded by their own events. They add two entries each, whereas a
    // state such as Ready adds just its "updated:" line.
    void Attach() {
        auto& o = GameStateObservable::Singleton();
        o.GameStateUpdated.Add(this, &StateLog::OnUpdated);
        o.Win.Add(this, &StateLog::OnWin);
        o.Restart.Add(this, &StateLog::OnRestart);
    }
    void OnUpdated(GameState s) {
        // Recorded before the nested request is made, so the outer state stands ahead of the
        // nested one in the log.
        entries.push_back("updated:" + std::string(GameStateName(s)));
        if (s == nestOn) GameStateInfo::Singleton().Update(nestTo);
    }
    void OnWin() { entries.push_back("Win"); }
    void OnRestart() { entries.push_back("Restart"); }
};

class GameStateTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        log.Attach();
    }
    GameStateInfo& info = GameStateInfo::Singleton();
    StateLog log;
};
}  // namespace

TEST_F(GameStateTest, ImmediateRequestsAreAcceptedOrDroppedByTheRules) {
    struct Case {
        GameState request;
        GameState expected;
        // The total so far, not the number this request adds.
        size_t events;
    };
    // Applied in sequence: None is dropped, a repeat of the current state is dropped.
    const Case cases[] = {{GameState::None, GameState::None, 0},
                          {GameState::Ready, GameState::Ready, 1},
                          {GameState::Ready, GameState::Ready, 1},
                          {GameState::None, GameState::Ready, 1},
                          {GameState::Playing, GameState::Playing, 2}};
    for (const Case& c : cases) {
        info.Update(c.request);
        EXPECT_EQ(info.State, c.expected) << GameStateName(c.request);
        EXPECT_EQ(log.entries.size(), c.events) << GameStateName(c.request);
    }
}

TEST_F(GameStateTest, AStateEventComesBeforeGameStateUpdatedAndSubscribersSeeTheNewState) {
    GameState seen = GameState::None;
    // Reads the state from inside the Win event, which comes first, so the state must be stored
    // before anything is announced.
    GameStateObservable::Singleton().Win.Add(Callback<>::FromFunction([&] { seen = info.State; }));
    info.Update(GameState::Win);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Win", "updated:Win"}));
    EXPECT_EQ(seen, GameState::Win);
}

TEST_F(GameStateTest, APendingDelayedRequestBlocksEveryOtherState) {
    info.Update(GameState::Win);
    info.LazyUpdate(GameState::Won, 2.0f);
    info.Update(GameState::Lose);
    EXPECT_EQ(info.State, GameState::Win);
    // A zero delay would otherwise apply at once, so an unchanged state shows that the pending
    // request blocks it.
    info.LazyUpdate(GameState::Accomplished, 0.0f);  // a second delayed request is dropped
    EXPECT_EQ(info.State, GameState::Win);
    Seconds(1.0f);
    EXPECT_EQ(info.State, GameState::Win);
    // 2.1 seconds in all, just past the delay of 2.
    Seconds(1.1f);
    EXPECT_EQ(info.State, GameState::Won);
    info.Update(GameState::Lose);
    EXPECT_EQ(info.State, GameState::Lose) << "nothing is pending any more";
}

TEST_F(GameStateTest, ThePendingStateItselfMayBeAppliedEarlyAndTheTimerThenDoesNothing) {
    info.Update(GameState::Win);
    info.LazyUpdate(GameState::Won, 2.0f);
    info.Update(GameState::Won);
    EXPECT_EQ(info.State, GameState::Won);
    // Accepted only because applying Won early cleared the pending request. It also moves the
    // state on, so that a timer still in force would show by setting Won again.
    info.Update(GameState::Accomplished);
    Seconds(2.5f);
    EXPECT_EQ(info.State, GameState::Accomplished) << "the late timer applies nothing";
}

TEST_F(GameStateTest, DelayedRequestsWithBadDelaysOrTheCurrentStateLeaveNothingPending) {
    info.Update(GameState::Ready);
    // A negative delay, one that is not a number and a request for the current state are each
    // refused without becoming pending, so none of them can block the valid request below.
    info.LazyUpdate(GameState::Playing, -1.0f);
    info.LazyUpdate(GameState::Playing, std::nanf(""));
    info.LazyUpdate(GameState::Ready, 1.0f);
    EXPECT_EQ(info.PendingState(), GameState::None);
    info.LazyUpdate(GameState::Playing, 0.0f);
    EXPECT_EQ(info.State, GameState::Playing) << "a zero delay applies before LazyUpdate returns";
}

TEST_F(GameStateTest, ANestedRequestIsAnnouncedFullyBeforeTheOuterNotificationGoesOn) {
    log.nestOn = GameState::Win;
    log.nestTo = GameState::Restart;
    // Gets the two states in reverse: Restart is sent out completely while the first subscriber is
    // still handling Win, and only then does Win reach this one. A late subscriber may thus be
    // told of a state that is no longer current.
    StateLog after;  // subscribed after the nesting subscriber
    GameStateObservable::Singleton().GameStateUpdated.Add(&after, &StateLog::OnUpdated);
    info.Update(GameState::Win);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Win", "updated:Win", "Restart", "updated:Restart"}));
    EXPECT_EQ(after.entries, (std::vector<std::string>{"updated:Restart", "updated:Win"}));
}

TEST_F(GameStateTest, StartUpRaisesStartupInitializedThenRestart) {
    World().SetBuildList({{"Main", [] { Korvan::Engine::Entity::Create("Flow")->AddComponent<EntryGameStateFlow>(); }}});
    World().Boot();
    EXPECT_EQ(info.State, GameState::Startup);
    Frames(1);
    EXPECT_EQ(info.State, GameState::Initialized);
    Seconds(0.01f);
    EXPECT_EQ(info.State, GameState::Initialized);
    // About 0.03 seconds after Initialized. The step to Restart is delayed, so the 0.01 seconds
    // before were not enough.
    Seconds(0.02f);
    EXPECT_EQ(info.State, GameState::Restart);
    EXPECT_EQ(log.entries.back(), "updated:Restart");
}

TEST_F(GameStateTest, WithoutATimerHostADelayedRequestLeavesNothingPending) {
    World().Destroy(&BehaviourTimer::Singleton()->GetEntity());  // the host goes, as when quitting
    // Destroy takes effect at the end of a frame, so the host is gone only after this one.
    Frames(1);
    info.Update(GameState::Win);
    info.LazyUpdate(GameState::Won, 2.0f);
    EXPECT_EQ(info.PendingState(), GameState::None) << "no timer, so nothing can apply it";
    // A pending state that no timer could ever apply would block this request for good.
    info.Update(GameState::Lose);
    EXPECT_EQ(info.State, GameState::Lose) << "later requests are not blocked";
}
