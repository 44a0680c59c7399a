// Transforms: world and local pose, re-parenting, rotation conventions.
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

using TransformTest = TestWorld;

TEST_F(TransformTest, WorldPoseComposesParentRotationScaleAndPosition) {
    Entity* p = Entity::Create("p");
    p->GetTransform().SetPosition({10, 0, 0});
    p->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    p->GetTransform().SetLocalScale({2, 2, 2});
    Entity* c = Entity::Create("c", &p->GetTransform());
    c->GetTransform().SetLocalPosition({0, 0, 1});
    // Left-handed, y up: a 90 degree turn about y takes forward (+z) to right (+x).
    ExpectNear(c->GetTransform().Position(), {12, 0, 0});
    c->GetTransform().SetPosition({10, 5, 0});
    ExpectNear(c->GetTransform().LocalPosition(), {0, 2.5f, 0});
    ExpectNear(p->GetTransform().InverseTransformPoint(p->GetTransform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    Entity* a = Entity::Create("a");
    a->GetTransform().SetPosition({0, 10, 0});
    Entity* c = Entity::Create("c");
    c->GetTransform().SetPosition({1, 1, 1});
    c->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(c->GetTransform().Position(), {1, 1, 1});
    ExpectNear(c->GetTransform().LocalPosition(), {1, -9, 1});
    c->GetTransform().SetParent(nullptr, false);
    ExpectNear(c->GetTransform().Position(), {1, -9, 1});
    EXPECT_EQ(a->GetTransform().ChildCount(), 0);
    c->GetTransform().SetParent(&a->GetTransform());
    a->GetTransform().SetParent(&c->GetTransform());  // a cycle is refused
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Debug::Contains(LogType::Error, "child of itself"));
}

TEST_F(TransformTest, EulerAnglesRoundTripInZxyOrder) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{45, 0, 300}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 1e-2f) << e;
    }
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::Forward(), {1, 0, 0});
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    Entity* p = Entity::Create("p");
    Entity* c = Entity::Create("c", &p->GetTransform());
    uint64_t v = c->GetTransform().Version();
    p->GetTransform().SetPosition({1, 0, 0});
    EXPECT_GT(c->GetTransform().Version(), v);
}

TEST(RandomTest, RangesHonourTheirBounds) {
    Korvan::Engine::World world;
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        float f = Random::Range(0.5f, 1.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    int first = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), first) << "the same seed replays the same draws";
}
