// The scene inspector's model, without a window: picking, the counts, editing fields, the state
// history.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ComponentFields.h"
#include "app/SceneInspector.h"
#include "app/WorldCounts.h"
#include "essential/DelayTimer.h"
#include "essential/GameStateObservable.h"
#include "platform/engine/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/TweenHandle.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Engine;
using App::Field;

// Runs the inspector's model against small scenes built by hand in the fixture's world. Tests
// create entities, let simulated frames pass, then press at screen points, write through field
// setters, count the world or read the state history. The inspector is a member initializer, so it
// exists before the constructor body makes the camera, and before a test sends its first game
// state. Presses are given in screen coordinates, so they go through the camera made here.
class SceneInspectorTest : public TestWorld {
protected:
    SceneInspectorTest() {
        Entity* e = Entity::Create("Camera");
        e->SetTag(Camera::c_MainCameraTag);
        e->GetTransform().SetPosition({0, 0, -10});
        camera = e->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
    }
    // A ball is an entity with a sphere collider, which is what a press can hit.
    Entity* Ball(const char* name, Vector3 at, bool trigger = false) {
        Entity* e = Entity::Create(name);
        e->GetTransform().SetPosition(at);
        e->AddComponent<SphereCollider>()->SetIsTrigger(trigger);
        return e;
    }
    // Drops the depth: a press is a 2D point, so objects that differ only in z share it under the
    // orthographic camera.
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The reference points into the caller's vector, which must outlive it and not be resized
    // meanwhile.
    static Field& Named(std::vector<Field>& fields, const std::string& name) {
        auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == name; });
        EXPECT_NE(it, fields.end()) << name;
        return *it;
    }

    Camera* camera = nullptr;
    App::SceneInspector inspector{*world};
};

TEST_F(SceneInspectorTest, AClickSelectsTheNearestObjectUnderThePointerOrNothing) {
    Entity* left = Ball("Left", {-2, 0, 0});
    Entity* trigger = Ball("Trigger", {2, 1, 0}, true);
    Entity* front = Ball("Front", {0, -3, 0});
    Ball("Behind", {0, -3, 4});
    Frames(1);
    struct Case {
        Vector3 at;
        Entity* expected;
    };
    // The second point is off centre by (0.3, 0.2), about 0.36 from the trigger's middle, so it
    // still hits. At the third, Front is 10 from the camera and Behind 14, so Front wins. The last
    // is over 3 units from any ball.
    const Case cases[] = {{{-2, 0, 0}, left}, {{2.3f, 1.2f, 0}, trigger}, {{0, -3, 0}, front}, {{3, -4, 0}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected->Name() : "empty space");
        // Starting from a selection makes the empty-space case prove that the press clears it.
        inspector.Select(left);
        EXPECT_TRUE(inspector.OnGamePress(ScreenOf(c.at)));  // the click is the inspector's
        EXPECT_EQ(inspector.Selected(), c.expected);
    }
    // With picking off, the click is the game's and the selection stays.
    inspector.SetPickOnClick(false);
    inspector.Select(left);
    // Pressed over Front, so a pick made by mistake would change the selection.
    EXPECT_FALSE(inspector.OnGamePress(ScreenOf({0, -3, 0})));
    EXPECT_EQ(inspector.Selected(), left);
}

TEST_F(SceneInspectorTest, EditingThePositionMovesTheEntityAndItsColliderWithIt) {
    Entity* ball = Ball("Ball", {-2, 0, 0});
    Entity* child = Entity::Create("Child", &ball->GetTransform());
    child->GetTransform().SetLocalPosition({0, 1, 0});
    Frames(1);
    std::vector<Field> fields = App::ComponentFields(ball->GetTransform());
    Field& position = Named(fields, "position");
    ASSERT_TRUE(position.set);
    EXPECT_EQ(std::get<Vector3>(position.value), (Vector3{-2, 0, 0}));
    // No frame runs between this edit and the presses below, so the colliders must follow without
    // a step.
    position.set(Vector3{3, 2, 0});
    EXPECT_EQ(ball->GetTransform().Position(), (Vector3{3, 2, 0}));
    // The child keeps its local offset: (3, 2, 0) plus (0, 1, 0).
    EXPECT_EQ(child->GetTransform().Position(), (Vector3{3, 3, 0}));
    // The physics world follows: a click at the new place picks it, the old place is empty.
    EXPECT_TRUE(inspector.OnGamePress(ScreenOf({3, 2, 0})));
    EXPECT_EQ(inspector.Selected(), ball);
    inspector.OnGamePress(ScreenOf({-2, 0, 0}));
    EXPECT_EQ(inspector.Selected(), nullptr);

    // The entity's active flag, a collider's radius; read-only fields have no setter.
    std::vector<Field> entity = App::EntityFields(*ball);
    // Only the ball's own flag is written; the child turns inactive through its parent.
    Named(entity, "active").set(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(Named(entity, "active in hierarchy").set);
    std::vector<Field> sphere = App::ComponentFields(*ball->GetComponent<SphereCollider>());
    Named(sphere, "radius").set(1.5f);
    EXPECT_FLOAT_EQ(ball->GetComponent<SphereCollider>()->Radius(), 1.5f);
    Named(sphere, "radius").set(true);  // a value of the wrong kind is ignored
    EXPECT_FLOAT_EQ(ball->GetComponent<SphereCollider>()->Radius(), 1.5f);
    EXPECT_EQ(App::ComponentTitle(*ball->GetComponent<SphereCollider>()), "SphereCollider");
}

// Holds one routine that never ends, a steady 1 in the routine count, and gives the timers a
// method to call.
struct Ticker : Behaviour {
    void Start() override { StartRoutine(Tick()); }
    Routine Tick() {
        for (;;) co_await NextFrame{};
    }
    void OnTimer() {}
};

TEST_F(SceneInspectorTest, TheCountsAreTheWorlds) {
    Entity* host = Entity::Create("Host");
    auto* ticker = host->AddComponent<Ticker>();
    Entity* hidden = Entity::Create("Hidden", &host->GetTransform());
    hidden->SetActive(false);
    Ball("A", {0, 0, 0});
    Ball("B", {1, 0, 0}, true);
    hidden->AddComponent<BoxCollider>();  // inactive: not in the physics world
    Essential::DelayTimer::Create(5, Callback<>(ticker, &Ticker::OnTimer));
    Essential::DelayTimer::Create(7, Callback<>(ticker, &Ticker::OnTimer));
    Tween::Value(0, 1, 3, [](float) {});
    Frames(2);
    const App::WorldCounts c = App::CountWorld(*world);
    // Camera, Host, Hidden, A, B and the timers' host.
    EXPECT_EQ(c.sceneEntities, 6);
    // All six but Hidden.
    EXPECT_EQ(c.activeEntities, 5);
    EXPECT_EQ(c.entities, static_cast<int>(world->EntityCount()));
    EXPECT_EQ(c.timers, 2);
    EXPECT_EQ(c.routines, 3);  // the ticker's and one per timer
    EXPECT_EQ(c.tweens, 1);
    // A and the trigger B; the box on Hidden is left out.
    EXPECT_EQ(c.colliders, 2);
    // Past the 5 second timer and the 3 second tween, but short of the 7 second timer.
    Seconds(5.5f);  // the first timer fires and goes, the tween has ended
    const App::WorldCounts later = App::CountWorld(*world);
    EXPECT_EQ(later.timers, 1);
    // The ticker's and the remaining timer's.
    EXPECT_EQ(later.routines, 2);
    EXPECT_EQ(later.tweens, 0);
}

TEST_F(SceneInspectorTest, TheHistoryKeepsEachStateWithItsTimeAndDropsTheOldest) {
    auto& states = Essential::GameStateObservable::Singleton();
    Seconds(1);
    states.Update(Essential::GameState::Startup);
    Seconds(0.5f);
    states.Update(Essential::GameState::Playing);
    // A reference to the live history, so the later updates show through it.
    const App::GameStateHistory& h = inspector.History();
    ASSERT_EQ(h.Size(), 2u);
    EXPECT_EQ(h.At(0).state, Essential::GameState::Startup);
    EXPECT_NEAR(h.At(0).time, 1.0f, 0.02f);
    EXPECT_EQ(h.At(1).state, Essential::GameState::Playing);
    EXPECT_NEAR(h.At(1).time, 1.5f, 0.02f);
    // Repeats of one state are each recorded, so a full capacity of them pushes out Startup and
    // Playing.
    for (size_t i = 0; i < App::GameStateHistory::c_Capacity; ++i) states.Update(Essential::GameState::Win);
    EXPECT_EQ(h.Size(), App::GameStateHistory::c_Capacity);
    // The total also counts the two dropped entries, while the size stops at the capacity.
    EXPECT_EQ(h.Total(), App::GameStateHistory::c_Capacity + 2);
    EXPECT_EQ(h.At(0).state, Essential::GameState::Win);
}

}  // namespace
}  // namespace Korvan::Testing
