// State-driven activation: delayed show, immediate hide, component switching.
#include <gtest/gtest.h>

#include "essential/GameStateInfo.h"
#include "essential/activation/GameStateActivator.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// Checks how activators follow the game state. A test lists states on an activator, steps one
// frame so that Start takes the current state, then changes the state through the GameStateInfo
// singleton. Showing an entity takes a delay, so tests step frames before expecting it, while
// hiding and component switching are checked straight after Update. Panel is an empty component to
// switch, and OddChild answers CanShow from a flag the test sets.
class Panel : public Behaviour {};
class OddChild : public GameStateActivatorChild {
public:
    bool show = false;
    bool CanShow() override { return show; }
};

class ActivatorTest : public TestWorld {
protected:
    GameStateInfo& info = GameStateInfo::Singleton();
    Entity* MakePanel(std::vector<GameState> states) {
        Entity* e = Entity::Create("panel");
        // The list must be set before the frame below, since Start already reads it.
        e->AddComponent<EntityActivator>()->GameStates = std::move(states);
        Frames(1);  // Start: takes the visibility of the current state
        return e;
    }
};
}  // namespace

TEST_F(ActivatorTest, ShowsAfterTheDelayAndHidesAtOnce) {
    Entity* panel = MakePanel({GameState::Over});
    EXPECT_FALSE(panel->ActiveSelf()) << "None is not listed";
    info.Update(GameState::Lost);
    EXPECT_FALSE(panel->ActiveSelf());
    info.Update(GameState::Over);
    EXPECT_FALSE(panel->ActiveSelf()) << "showing waits 0.02 s";
    Frames(2);
    EXPECT_TRUE(panel->ActiveSelf());
    info.Update(GameState::Restore);
    EXPECT_FALSE(panel->ActiveSelf()) << "hiding is immediate, and a hidden panel keeps listening";
    info.Update(GameState::Over);
    Frames(2);
    EXPECT_TRUE(panel->ActiveSelf());
}

// Won is not listed, so it hides a panel that is still hidden; the show that Win scheduled is left
// running and wins two frames later.
TEST_F(ActivatorTest, APendingShowIsNotCancelledByALaterState) {
    Entity* panel = MakePanel({GameState::Win});
    info.Update(GameState::Win);
    info.Update(GameState::Won);
    EXPECT_FALSE(panel->ActiveSelf());
    Frames(2);
    EXPECT_TRUE(panel->ActiveSelf()) << "the timer of the earlier listed state still fires";
}

// The state changes before either activator exists, so they hear no notification and can only take
// it from Start.
TEST_F(ActivatorTest, AnActivatorMadeMidGameTakesTheCurrentStatesVisibility) {
    info.Update(GameState::Accomplished);
    Entity* shown = MakePanel({GameState::Accomplished});
    Entity* hidden = MakePanel({GameState::Over});
    Frames(2);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
}

TEST_F(ActivatorTest, EmptyOrAbsentStateListsHideOnEveryChange) {
    for (auto states : {std::optional<std::vector<GameState>>{std::vector<GameState>{}},
                        std::optional<std::vector<GameState>>{}}) {
        Entity* e = Entity::Create("panel");
        e->AddComponent<EntityActivator>()->GameStates = states;
        Frames(1);
        // Picks a state other than the current one, so each pass is a real change: Ready first,
        // then Playing.
        info.Update(info.State == GameState::Ready ? GameState::Playing : GameState::Ready);
        // One frame more than a listed state needs above, so a wrongly scheduled show would be
        // visible by now.
        Frames(3);
        EXPECT_FALSE(e->ActiveSelf());
    }
}

TEST_F(ActivatorTest, BehaviourActivatorSwitchesComponentsInTheSameNotification) {
    Entity* e = Entity::Create("hud");
    auto* a = e->AddComponent<Panel>();
    auto* b = e->AddComponent<Panel>();
    auto* act = e->AddComponent<BehaviourActivator>();
    act->GameStates = std::vector<GameState>{GameState::Playing};
    // The null entry checks that a gap in the list doesn't stop the switching.
    act->Behaviours = {a, b, nullptr};
    Frames(1);
    EXPECT_FALSE(a->Enabled());
    info.Update(GameState::Playing);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    info.Update(GameState::Lose);
    EXPECT_FALSE(b->Enabled());
}

TEST_F(ActivatorTest, EnablingAnEntityActivatorRefreshesItsChildren) {
    Entity* e = Entity::Create("panel");
    Entity* c = Entity::Create("child", &e->GetTransform());
    auto* child = c->AddComponent<OddChild>();
    e->AddComponent<EntityActivator>()->GameStates = std::vector<GameState>{GameState::Won};
    Frames(1);
    child->show = true;
    info.Update(GameState::Won);
    Frames(2);
    EXPECT_TRUE(e->ActiveSelf());
    EXPECT_TRUE(c->ActiveSelf());
    child->show = false;
    // No state changes here: switching the entity off and on is enough to ask the child's CanShow
    // again.
    e->SetActive(false);
    e->SetActive(true);
    EXPECT_FALSE(c->ActiveSelf());
}
