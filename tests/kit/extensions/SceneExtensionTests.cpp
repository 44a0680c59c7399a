// Transform, vector and scene-object extensions.
#include <gmock/gmock.h>

#include <limits>
#include <vector>

#include "kit/extensions/BehaviourEx.h"
#include "kit/extensions/EntityEx.h"
#include "kit/extensions/JointEx.h"
#include "kit/extensions/Layout.h"
#include "kit/extensions/LineRendererEx.h"
#include "kit/extensions/RectEx.h"
#include "kit/extensions/SingleEx.h"
#include "kit/extensions/TransformEx.h"
#include "kit/extensions/VectorEx.h"
#include "platform/engine/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Rotations and screen conversions leave small float errors, so positions are compared by distance
// and not for equality.
MATCHER_P(Near, expected, "") { return Vector3::Distance(arg, expected) < 1e-4f; }

class SceneExtensionTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        Services::AnalyticsService::Reset();
        Services::AnalyticsService::OpenInMemory();
    }
    Engine::Transform& Make(const char* name, Vector3 position = {}) {
        Engine::Transform& t = World().CreateEntity(name)->GetTransform();
        t.SetPosition(position);
        return t;
    }
    // Tagged as the main camera, so conversions that are given no camera can find it. An
    // orthographic size of 5 is half the visible height: ten units fill the 1920 pixels of the
    // screen, which makes 192 pixels per unit.
    Engine::Camera* MainCamera() {
        Engine::Entity* e = World().CreateEntity("Camera");
        e->SetTag(Engine::Camera::c_MainCameraTag);
        e->GetTransform().SetPosition({0, 0, -10});
        auto* camera = e->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        return camera;
    }
};

TEST_F(SceneExtensionTest, StretchScaleAndChildren) {
    Engine::Transform& t = Make("Bar", {0, 7, 0});
    t.SetLocalScale({1, 3, 1});
    // Stretches an object of normalised size 2 from -3 to 1: the scale becomes 4 / 2 = 2 and the
    // centre moves to -1, while the other axes keep their values. The call for y below gives 4 /
    // 0.5 = 8 and a centre of 2.
    TransformEx::StretchX(&t, 2, -3, 1);
    EXPECT_EQ(t.LocalScale(), (Vector3{2, 3, 1}));
    EXPECT_EQ(t.Position(), (Vector3{-1, 7, 0}));
    TransformEx::StretchY(&t, 0.5f, 0, 4);
    EXPECT_EQ(t.LocalScale().y, 8);
    EXPECT_EQ(t.Position().y, 2);
    TransformEx::StretchX(&t, 0, 1, 0);  // asserted preconditions: logged, and it goes on
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Assert, "StretchX: the normalised size 0 is not positive."));
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Assert, "StretchX: min 1 lies above max 0."));
    // A null transform is recorded in analytics. The count of one also shows that the two
    // assertions above went to the log alone.
    TransformEx::StretchZ(nullptr, 1, 0, 1);  // reported, not thrown
    EXPECT_EQ(Services::AnalyticsService::Events().size(), 1u);

    t.SetLocalScale({2, 8, 1});
    // Multiplies the current scale, here (2, 8, 1), by the factor and does not replace it.
    TransformEx::SetScaleMultiple(&t, 0.5f);
    EXPECT_EQ(t.LocalScale(), (Vector3{1, 4, 0.5f}));

    Engine::Entity* a = World().CreateEntity("A", &t);
    Engine::Entity* b = World().CreateEntity("B", &t);
    Engine::Entity* grandchild = World().CreateEntity("C", &a->GetTransform());
    TransformEx::DestroyAllChildren(&t);
    TransformEx::DestroyAllChildren(nullptr);
    // Destruction is only marked at this point, and the mark already covers the grandchild. The
    // children leave the hierarchy when the next frame runs, hence the frame before the child
    // count.
    EXPECT_TRUE(a->IsDestroyPending() && b->IsDestroyPending() && grandchild->IsDestroyPending());
    EXPECT_FALSE(t.GetEntity().IsDestroyPending());
    Frames(1);
    EXPECT_EQ(t.ChildCount(), 0);
}

TEST_F(SceneExtensionTest, MovesAndTurnsPerFrame) {
    Engine::Transform& t = Make("Mover");
    t.SetRotation(Quaternion::Euler(0, 90, 0));  // its own x axis points along world -z
    Frames(1);
    // The speed is in units per second, so one frame moves it by 6 * c_Frame. The movement follows
    // the object's own x axis, which is why world z changes.
    TransformEx::MoveX(&t, 6);
    EXPECT_THAT(t.Position(), Near(Vector3{0, 0, -6 * c_Frame}));
    // At 60 units per second, one frame of 1/60 s moves it by exactly 1. The turn about y leaves
    // the y axis as it was.
    TransformEx::Move(&t, {0, 60, 0});
    EXPECT_THAT(t.Position(), Near(Vector3{0, 1, -6 * c_Frame}));
    TransformEx::MoveZ(nullptr, 1);

    TransformEx::KeepNotRotateEachFrame(&t);
    EXPECT_EQ(t.Rotation(), Quaternion::Identity());

    Engine::Transform& target = Make("Target", {10, 0, 0});
    // The direction from the mover, now at (0, 1, -6 * c_Frame), to the target at (10, 0, 0).
    const Quaternion goal = Quaternion::LookRotation({10, -1, 6 * c_Frame});
    for (bool slerp : {true, false}) {
        t.SetRotation(Quaternion::Identity());
        // Speed times frame time is the share of the turn made in this frame: 30 / 60 = 0.5. The
        // angle covered is therefore compared with the angle still to go.
        TransformEx::SmoothLookAtEachFrame(&t, &target, 30, slerp);  // half way in one frame
        EXPECT_NEAR(Quaternion::Angle(t.Rotation(), Quaternion::Identity()), Quaternion::Angle(t.Rotation(), goal), 1.0f);
        // Here the share would be 1000 / 60, far above 1. It must stop at the goal and not turn
        // past it.
        TransformEx::SmoothLookAtEachFrame(&t, &target, 1000, slerp);  // the whole way
        EXPECT_LT(Quaternion::Angle(t.Rotation(), goal), 0.1f);
    }
    TransformEx::SmoothLookAtEachFrame(&t, &target, -1, true);
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Assert, "the speed -1 is not positive"));
}

TEST_F(SceneExtensionTest, TheFireIntervalIsSharedByAllCallers) {
    // The wall is 1 thick and centred at z = 5, so its near face is at 4.5. That is the hit
    // distance expected from both guns, which stand at z = 0.
    Engine::Entity* wall = World().CreateEntity("Wall");
    wall->GetTransform().SetPosition({0, 0, 5});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({10, 10, 1});
    Engine::Entity* bullet = World().CreateTemplate("Bullet");
    Engine::Transform& gunA = Make("GunA");
    Engine::Transform& gunB = Make("GunB", {1, 0, 0});
    Engine::Transform& sightA = Make("SightA", {0, 0, 1});
    Engine::Transform& sightB = Make("SightB", {1, 0, 1});
    Engine::Transform& sightAway = Make("SightAway", {0, 0, -1});
    std::vector<std::string> fired;
    const auto fire = [&](const char* who) {
        // The callback receives the new clone and the hit. It holds the list by reference and the
        // name by value, because the parameter is gone once this outer lambda returns.
        return [&fired, who](Engine::Entity* clone, const Engine::RaycastHit& hit) {
            fired.push_back(who);
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
            EXPECT_EQ(clone->GetTransform().Rotation(), Quaternion::Identity());
        };
    };
    // Gun A always asks first. When the interval has run out, A fires and restarts the shared
    // clock, so B finds it running again in the same frame.
    const auto frame = [&] {
        TransformEx::FireWhenRayHitEachFrame(&gunA, &sightA, 20, Engine::Physics::c_AllLayers, bullet, fire("A"), 0.3f);
        TransformEx::FireWhenRayHitEachFrame(&gunB, &sightB, 20, Engine::Physics::c_AllLayers, bullet, fire("B"), 0.3f);
    };
    Frames(1);
    frame();  // 0.017 s: not yet more than 0.3 s since the clock's start
    EXPECT_TRUE(fired.empty());
    Seconds(0.3f);
    frame();
    EXPECT_THAT(fired, ::testing::ElementsAre("A"));  // B in the same frame waits for the interval
    // Only 0.2 s have passed since A's shot, so neither gun fires. The next 0.15 s bring it to
    // 0.35 s, and A is again the first to ask.
    Seconds(0.2f);
    frame();
    EXPECT_EQ(fired.size(), 1u);
    Seconds(0.15f);
    frame();
    EXPECT_THAT(fired, ::testing::ElementsAre("A", "A"));
    // A miss does not use up the interval.
    Seconds(0.4f);
    // This sight lies behind the gun, so the ray points away from the wall. B can still fire right
    // afterwards, which shows that the clock restarts on a hit and not on an attempt.
    TransformEx::FireWhenRayHitEachFrame(&gunA, &sightAway, 20, Engine::Physics::c_AllLayers, bullet, fire("miss"), 0.3f);
    TransformEx::FireWhenRayHitEachFrame(&gunB, &sightB, 20, Engine::Physics::c_AllLayers, bullet, fire("B"), 0.3f);
    EXPECT_THAT(fired, ::testing::ElementsAre("A", "A", "B"));
    // Two shots from A and one from B make three clones. The template keeps its plain name and is
    // not counted.
    int clones = 0;
    for (Engine::Transform* t : World().FindObjectsOfType<Engine::Transform>()) clones += t->Name() == "Bullet(Clone)";
    EXPECT_EQ(clones, 3);
}

TEST_F(SceneExtensionTest, VectorConversionsCentreAndAngles) {
    // These checks must run before MainCamera() is called, since a null camera argument falls back
    // to the main camera as soon as there is one.
    EXPECT_EQ(VectorEx::WorldToScreen({1, 1, 1}, nullptr), Vector3::Zero());  // no camera
    EXPECT_EQ(VectorEx::ScreenToWorld({1, 1}, nullptr), Vector3::Zero());
    MainCamera();
    // The world origin appears in the middle of the 1080 by 1920 screen. The third component is
    // the distance from the camera, which stands at z = -10.
    EXPECT_THAT(VectorEx::WorldToScreen({0, 0, 0}, nullptr), Near(Vector3{540, 960, 10}));
    // 108 pixels right of the middle are 108 / 192 = 0.5625 units.
    EXPECT_THAT(VectorEx::ScreenToWorld({540 + 108, 960}, nullptr), Near(Vector3{0.5625f, 0, 0}));
    EXPECT_NEAR(SingleEx::WorldToScreen(0), 540, 1e-3f);
    // The left edge lies 540 pixels from the middle: -540 / 192 = -2.8125.
    EXPECT_NEAR(SingleEx::ScreenToWrold(0), -2.8125f, 1e-4f);
    EXPECT_EQ(VectorEx::WorldToPixel({1, 0.5f, 9}), (Engine::Vector2{192, 96}));  // max(108, 192)
    EXPECT_EQ(SingleEx::WorldToPixel(2), 384);

    EXPECT_TRUE(VectorEx::ContainedIn({0, 0, 0}, 0, 1, 0, 1));
    // The limits belong to the area, and z plays no part: 5 is outside 0 to 1 and does not matter.
    EXPECT_TRUE(VectorEx::ContainedIn({1, 1, 5}, 0, 1, 0, 1));
    EXPECT_FALSE(VectorEx::ContainedIn({1.01f, 0.5f, 0}, 0, 1, 0, 1));
    EXPECT_FALSE(VectorEx::ContainedIn({0.5f, -0.01f, 0}, 0, 1, 0, 1));

    const std::vector<Vector3> points{{0, 0, 0}, {2, 4, -6}};
    EXPECT_EQ(VectorEx::GetCenter(&points), (Vector3{1, 2, -3}));
    const std::vector<Vector3> none;
    EXPECT_EQ(VectorEx::GetCenter(&none), Vector3::Zero());
    // A null list gives infinity and an empty one gives zero, so the two cases can be told apart.
    EXPECT_EQ(VectorEx::GetCenter(nullptr).x, std::numeric_limits<float>::infinity());

    struct Row {
        float angle, from, to, expected;
    };
    // Angles are compared by direction. 350 is the same as -10, lies within -20 to 30 and comes
    // back unchanged. 300 is -60, so it is clamped to -20 and returned as 340. 40 exceeds the
    // upper limit and becomes 30.
    for (const Row& r : std::vector<Row>{{350, -20, 30, 350}, {300, -20, 30, 340}, {40, -20, 30, 30},
                                         {10, -20, 30, 10}, {-30, -20, 30, 340}})
        EXPECT_EQ(SingleEx::ClampAngle(r.angle, r.from, r.to), r.expected) << r.angle;
}

TEST_F(SceneExtensionTest, LocalPositionMatrixMapsTheRectOntoTheUnitSquare) {
    struct Row {
        Engine::Rect rect;
        Engine::Vector2 dir;
        Matrix2x3 expected;
    };
    // The scale is one over the size, 1 / 100 and 1 / 50. The offset is 0.5 when the rect is
    // centred on the origin and 0 when its corner lies there. With the direction (0, 1) the axes
    // swap, so the first result comes from y and the second from x.
    for (const Row& r : std::vector<Row>{
             {{-50, -25, 100, 50}, {1, 0}, {0.01f, 0, 0.5f, 0, 0.02f, 0.5f}},
             {{0, 0, 100, 50}, {1, 0}, {0.01f, 0, 0, 0, 0.02f, 0}},
             {{-50, -25, 100, 50}, {0, 1}, {0, 0.02f, 0.5f, 0.01f, 0, 0.5f}},
         }) {
        const Matrix2x3 m = RectEx::GetLocalPositionMatrix(r.rect, r.dir);
        EXPECT_FLOAT_EQ(m.m00, r.expected.m00);
        EXPECT_FLOAT_EQ(m.m01, r.expected.m01);
        EXPECT_FLOAT_EQ(m.m02, r.expected.m02);
        EXPECT_FLOAT_EQ(m.m10, r.expected.m10);
        EXPECT_FLOAT_EQ(m.m11, r.expected.m11);
        EXPECT_FLOAT_EQ(m.m12, r.expected.m12);
    }
    const Matrix2x3 m = RectEx::GetLocalPositionMatrix({-50, -25, 100, 50}, {1, 0});
    // Opposite corners as a check: 50 * 0.01 + 0.5 = 1 and 25 * 0.02 + 0.5 = 1, while the negative
    // corner gives 0 for both.
    EXPECT_EQ((m * Engine::Vector2{50, 25}), (Engine::Vector2{1, 1}));
    EXPECT_EQ((m * Engine::Vector2{-50, -25}), (Engine::Vector2{0, 0}));
}

TEST_F(SceneExtensionTest, FlagsLayoutGroupsJointsAndLines) {
    Engine::Entity* e = World().CreateEntity("Panel");
    EntityEx::SetActiveEx(e, false);
    EXPECT_FALSE(e->ActiveSelf());
    EntityEx::SetActiveEx(e, true);
    EXPECT_TRUE(e->ActiveSelf());
    EntityEx::SetActiveEx(nullptr, true);
    auto* line = e->AddComponent<Engine::LineRenderer>();
    BehaviourEx::SetEnableEx(line, false);
    EXPECT_FALSE(line->Enabled());
    BehaviourEx::SetEnableEx(nullptr, true);

    for (bool control : {true, false}) {
        // The panel is used in both rounds, so the second call meets an entity that already went
        // through the first. It must still return a group, now with the control flags off.
        auto* h = EntityEx::AddHorizontalLayoutGroup(e, control);
        auto* v = EntityEx::AddVerticalLayoutGroup(World().CreateEntity("Column"), control);
        // Both group types share this base class, so one set of checks covers the horizontal and
        // the vertical one.
        for (Engine::HorizontalOrVerticalLayoutGroup* g : {static_cast<Engine::HorizontalOrVerticalLayoutGroup*>(h),
                                                           static_cast<Engine::HorizontalOrVerticalLayoutGroup*>(v)}) {
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->childAlignment(), Engine::TextAnchor::MiddleCenter);
            EXPECT_EQ(g->childControlWidth(), control);
            EXPECT_EQ(g->childControlHeight(), control);
        }
    }
    EXPECT_EQ(EntityEx::AddVerticalLayoutGroup(nullptr, true), nullptr);

    auto* joint = e->AddComponent<Engine::FixedJoint2D>();
    auto* body = World().CreateEntity("Body")->AddComponent<Engine::Rigidbody2D>();
    JointEx::Connect(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    JointEx::Connect(joint, body);
    EXPECT_EQ(joint->ConnectedBody(), body);

    LineRendererEx::StartDraw(line);
    EXPECT_TRUE(line->Enabled());
    // A line needs two points. With one, the whole call is dropped, so the request for local space
    // has no effect either.
    LineRendererEx::Draw(line, false, {{1, 2, 3}});  // one point: unchanged
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_TRUE(line->useWorldSpace());
    LineRendererEx::Draw(line, false, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), (Vector3{7, 8, 9}));
    EXPECT_FALSE(line->useWorldSpace());
    // Stopping also switches back to world space, undoing the local setting of the last draw.
    LineRendererEx::StopDraw(line);
    EXPECT_FALSE(line->Enabled());
    EXPECT_TRUE(line->useWorldSpace());
}

TEST_F(SceneExtensionTest, LayAtQuarterTurnsAboutTheUpAxis) {
    Engine::Entity* templ = World().CreateTemplate("Petal");
    templ->GetTransform().SetLocalPosition({1, 0, 0});
    Engine::Transform& centre = Make("Centre", {5, 0, 0});
    // Four copies stand 360 / 4 = 90 degrees apart. As children of the centre they take the
    // template's position as a local offset, so the first is at 5 + 1 = 6. A quarter turn about
    // the up axis carries +x to -z, which puts the second at (5, 0, -1).
    Layout::Lay(&centre, templ, 4, Vector3::Up(), true);
    ASSERT_EQ(centre.ChildCount(), 4);
    const Vector3 expected[] = {{6, 0, 0}, {5, 0, -1}, {4, 0, 0}, {5, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_THAT(centre.GetChild(i)->Position(), Near(expected[i])) << i;
        // The copies are turned as well as moved, each by its own angle around the circle.
        EXPECT_NEAR(Quaternion::Angle(centre.GetChild(i)->Rotation(), Quaternion::Euler(0, 90.0f * i, 0)), 0, 0.05f) << i;
    }
    // At the scene root, about the default axis (a zero axis is forward).
    Layout::Lay(&centre, templ, 2, Vector3::Zero(), false);
    const auto petals = World().FindObjectsOfType<Engine::Transform>();
    int roots = 0;
    for (Engine::Transform* t : petals)
        if (!t->Parent() && t->Name() == "Petal(Clone)") {
            // Without a parent, the template's position counts in world space. The first copy
            // stays at x = 1, four units left of the centre at 5, and half a turn takes the second
            // to 5 + 4 = 9. The check relies on the copies being found in the order of their
            // creation.
            EXPECT_THAT(t->Position(), Near(roots == 0 ? Vector3{1, 0, 0} : Vector3{9, 0, 0}));
            ++roots;
        }
    EXPECT_EQ(roots, 2);
    // A count of 0 and a null template create nothing, so the centre keeps its four children.
    Layout::Lay(&centre, templ, 0, Vector3::Up(), true);
    Layout::Lay(&centre, nullptr, 3, Vector3::Up(), true);
    EXPECT_EQ(centre.ChildCount(), 4);
}

}  // namespace
}  // namespace Korvan::SDK
