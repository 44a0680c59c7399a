// Singleton components, the framework object and the restart control.
#include <gtest/gtest.h>

#include "essential/Framework.h"
#include "essential/GameStateInfo.h"
#include "essential/View.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// Solo adds nothing of its own, so each test exercises only what SingletonComponent supplies. The
// type name shows up again in the bracketed object name and in the logged warning, so renaming the
// class means changing those expected strings.
class Solo : public SingletonComponent<Solo> {};
}  // namespace

using SingletonTest = TestWorld;

TEST_F(SingletonTest, FirstAccessCreatesABracketedPersistentObject) {
    // LoadScene(1) below needs a second entry. Changing scenes is what shows that the persistent
    // scene keeps the instance.
    World().SetBuildList({{"Main", nullptr}, {"Level", nullptr}});
    World().Boot();
    Solo* s = Solo::Singleton();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetEntity().Name(), "[Solo]");
    EXPECT_EQ(s->GetEntity().SceneHandle(), World::c_PersistentScene);
    World().LoadScene(1);
    Frames(1);
    EXPECT_EQ(Solo::Singleton(), s);
    // The name is already bracketed at this point, so a reset must arrive at the same text and not
    // wrap it again as "[[Solo]]".
    s->ResetName();
    EXPECT_EQ(s->GetEntity().Name(), "[Solo]");
}

TEST_F(SingletonTest, AnExistingInactiveInstanceIsFoundInsteadOfCreated) {
    Entity* e = Entity::Create("existing");
    // The entity is switched off before the component is added, so the lookup has to find an
    // instance that has never been on an active object. An entity count of 1 then proves that no
    // second object was made.
    e->SetActive(false);
    Solo* s = e->AddComponent<Solo>();
    EXPECT_EQ(Solo::Singleton(), s);
    EXPECT_EQ(World().EntityCount(), 1u);
}

TEST_F(SingletonTest, ADuplicateIsDestroyedAndTheRegisteredOneStaysWithoutWarnings) {
    Solo* first = Solo::Singleton();
    Entity* other = Entity::Create("other");
    // A Ref can be tested after its target is gone, where a raw pointer would dangle. The frame
    // that follows gives the destruction time to take effect.
    Ref<Solo> dup = other->AddComponent<Solo>();
    Frames(1);
    EXPECT_FALSE(dup);
    EXPECT_TRUE(Ref<Entity>(other)) << "only the component goes";
    // Clearing here limits the count below to messages from the one access that follows.
    Debug::Clear();
    EXPECT_EQ(Solo::Singleton(), first);
    EXPECT_EQ(Debug::Count(LogType::Warning, "[Singleton] Instance '"), 0) << "a duplicate's end is not the instance's";
}

TEST_F(SingletonTest, OnceTheRegisteredInstanceIsDestroyedOrTheGameQuitsAccessesWarn) {
    // Each pass builds its own world, so the destroyed instance of the first pass cannot affect
    // the quit pass.
    for (bool quit : {false, true}) {
        Korvan::Engine::World game;  // current on this thread while it lives
        Solo* first = Solo::Singleton();
        game.StepFrames(1, c_Frame);
        if (quit)
            game.Quit();
        else
            Destroy(first);
        game.StepFrames(1, c_Frame);
        Debug::Clear();
        // The two endings differ in the result but not in the warning: after Destroy the access
        // gives null, while after Quit it still hands out the first instance. Each logs exactly
        // one message.
        EXPECT_EQ(Solo::Singleton(), quit ? first : nullptr) << (quit ? "quit" : "destroyed");
        EXPECT_EQ(Debug::Count(LogType::Warning, "[Singleton] Instance '"), 1);
        EXPECT_TRUE(Debug::Contains(LogType::Warning, "Solo' already destroyed. Returning null."));
    }
}

TEST_F(SingletonTest, AnInstanceOnAChildKeepsItsNameAndScene) {
    Entity* parent = Entity::Create("parent");
    Entity* child = Entity::Create("child", &parent->GetTransform());
    Solo* s = child->AddComponent<Solo>();
    // The access comes before the name and scene checks, so any renaming or moving done by
    // Singleton() would already have happened.
    EXPECT_EQ(Solo::Singleton(), s);
    EXPECT_EQ(child->Name(), "child");
    EXPECT_NE(child->SceneHandle(), World::c_PersistentScene);
}

TEST_F(SingletonTest, FrameworkLayMakesThePersistentFrameworkObject) {
    Framework::Lay();
    ASSERT_NE(Framework::Singleton(), nullptr);
    EXPECT_EQ(Framework::Singleton()->GetEntity().Name(), "[Framework]");
    EXPECT_EQ(Framework::Singleton()->GetEntity().SceneHandle(), World::c_PersistentScene);
}

TEST_F(SingletonTest, TheRestartButtonActsOnlyInAccomplishedAndOver) {
    auto* view = Entity::Create("View")->AddComponent<View>();
    auto& info = GameStateInfo::Singleton();
    struct Case {
        GameState from, to;
    };
    for (Case c : {Case{GameState::Playing, GameState::Playing}, Case{GameState::Ready, GameState::Ready},
                   Case{GameState::Lost, GameState::Lost}, Case{GameState::Accomplished, GameState::Restart},
                   Case{GameState::Over, GameState::Restore}}) {
        // GameStateInfo is shared by all the cases, so each one sets its own starting state first.
        // A click from Playing leaves Playing, while a click from Over gives Restore.
        info.Update(c.from);
        view->BtnRestart_Click();
        EXPECT_EQ(info.State, c.to) << GameStateName(c.from);
    }
}
