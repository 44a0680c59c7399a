// Transforms: world and local pose, re-parenting, rotation conventions.
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// Compares component by component within a tolerance, because composed rotations leave small float
// errors. Checks that need bit-equal poses use ExpectSamePose instead.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

using TransformTest = TestWorld;

// The child's local point is scaled, then turned, then moved: (0,0,1) doubles to (0,0,2), the turn
// makes it (2,0,0), and the parent's position gives (12,0,0). Any other order of the three steps
// would land elsewhere.
TEST_F(TransformTest, WorldPoseComposesParentRotationScaleAndPosition) {
    Entity* p = Entity::Create("p");
    p->GetTransform().SetPosition({10, 0, 0});
    p->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    p->GetTransform().SetLocalScale({2, 2, 2});
    Entity* c = Entity::Create("c", &p->GetTransform());
    c->GetTransform().SetLocalPosition({0, 0, 1});
    // Left-handed, y up: a 90 degree turn about y takes forward (+z) to right (+x).
    ExpectNear(c->GetTransform().Position(), {12, 0, 0});
    // The setter runs the inverse path. World (10,5,0) less the parent's (10,0,0) is (0,5,0), a
    // turn about y leaves that alone, and dividing by the scale of 2 gives a local y of 2.5.
    c->GetTransform().SetPosition({10, 5, 0});
    ExpectNear(c->GetTransform().LocalPosition(), {0, 2.5f, 0});
    ExpectNear(p->GetTransform().InverseTransformPoint(p->GetTransform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    Entity* a = Entity::Create("a");
    a->GetTransform().SetPosition({0, 10, 0});
    Entity* c = Entity::Create("c");
    c->GetTransform().SetPosition({1, 1, 1});
    // With true the world pose is held and the local values are recomputed: under a parent at y
    // 10, world y 1 becomes local y 1 - 10 = -9.
    c->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(c->GetTransform().Position(), {1, 1, 1});
    ExpectNear(c->GetTransform().LocalPosition(), {1, -9, 1});
    // With false the local values are held instead, so the local (1,-9,1) is now read as the world
    // position.
    c->GetTransform().SetParent(nullptr, false);
    ExpectNear(c->GetTransform().Position(), {1, -9, 1});
    EXPECT_EQ(a->GetTransform().ChildCount(), 0);
    // Puts c back under a, so that the next call would close a loop. The refused call must leave a
    // without a parent and log an error.
    c->GetTransform().SetParent(&a->GetTransform());
    a->GetTransform().SetParent(&c->GetTransform());  // a cycle is refused
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Debug::Contains(LogType::Error, "child of itself"));
}

TEST_F(TransformTest, EulerAnglesRoundTripInZxyOrder) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{45, 0, 300}}) {
        Quaternion q = Quaternion::Euler(e);
        // Different angle triples can describe one rotation, so the test rebuilds a quaternion
        // from the angles and compares rotations, not the triples themselves.
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 1e-2f) << e;
    }
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::Forward(), {1, 0, 0});
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    Entity* p = Entity::Create("p");
    Entity* c = Entity::Create("c", &p->GetTransform());
    // The version is read before the parent moves. The child's own local values never change here,
    // so a higher number can come only from the ancestor.
    uint64_t v = c->GetTransform().Version();
    p->GetTransform().SetPosition({1, 0, 0});
    EXPECT_GT(c->GetTransform().Version(), v);
}

// The integer range leaves out its upper bound, so Range(3, 6) gives 3, 4 or 5, while the float
// range may return both ends. An empty integer range such as (5, 5) returns that bound.
TEST(RandomTest, RangesHonourTheirBounds) {
    Korvan::Engine::World world;
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        // Seeing 3 at least once shows that the lower bound can be drawn; with three possible
        // values, 2000 draws leave practically no chance of missing it.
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

// Draws from a held Random::Draws and from the static functions must advance one shared state. Six
// static draws set the expectation, then the same seed is replayed with the two kinds mixed.
TEST(RandomTest, DrawsThroughAHeldGeneratorContinueTheOneSequence) {
    Korvan::Engine::World world;
    Random::InitState(11);
    std::vector<float> expected;
    for (int i = 0; i < 6; ++i) expected.push_back(Random::Range(-1.0f, 1.0f));
    Random::InitState(11);
    Random::Draws draws;
    // A braced list evaluates its elements from left to right, so the draws happen in the order
    // written. Ordinary function arguments would not promise that.
    const std::vector<float> got{draws.Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), draws.Range(-1.0f, 1.0f),
                                 draws.Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), draws.Range(-1.0f, 1.0f)};
    EXPECT_EQ(got, expected);
}

namespace {
// A chain root -> mid -> leaf with the given locals.
struct Chain {
    // Plain pointers to transforms that belong to their entities; a Chain frees nothing when it
    // goes.
    Transform *root, *mid, *leaf;
};
// Each call creates three new entities. Rotations at the root and leaf and an uneven scale at mid
// make the order of composition matter, so a pose combined wrongly does not match by luck.
Chain MakeChain() {
    Chain c;
    c.root = &Entity::Create("root")->GetTransform();
    c.mid = &Entity::Create("mid", c.root)->GetTransform();
    c.leaf = &Entity::Create("leaf", c.mid)->GetTransform();
    c.root->SetLocalPosition({3, -1, 2});
    c.root->SetLocalRotation(Quaternion::Euler(10, 35, -20));
    c.mid->SetLocalPosition({0.5f, 2, -4});
    c.mid->SetLocalScale({2, 0.5f, 1.5f});
    c.leaf->SetLocalPosition({1, 1, 1});
    c.leaf->SetLocalRotation(Quaternion::Euler(0, 0, 70));
    return c;
}
// A fresh copy of `leaf`'s chain, never asked for its world pose before.
Transform& TwinOf(const Transform& leaf) {
    // Inserting at the front while climbing from the leaf puts the root first, so below each
    // twin's parent exists before the twin itself.
    std::vector<const Transform*> up;
    for (const Transform* t = &leaf; t; t = t->Parent()) up.insert(up.begin(), t);
    Transform* parent = nullptr;
    for (const Transform* t : up) {
        // Only the local values are copied, so the twin has to work out its world pose from
        // nothing. Siblings and children of the source are left out.
        Transform& twin = Entity::Create("twin", parent)->GetTransform();
        twin.SetLocalPosition(t->LocalPosition());
        twin.SetLocalRotation(t->LocalRotation());
        twin.SetLocalScale(t->LocalScale());
        parent = &twin;
    }
    // Never null: the climb starts with `leaf` itself, so the loop runs at least once and ends on
    // the leaf's twin.
    return *parent;
}
// Compares exactly, without a tolerance. Both sides should do the same arithmetic on the same
// local values, so even a tiny difference points to a stale or differently computed pose.
void ExpectSamePose(const Transform& a, const Transform& b) {
    EXPECT_EQ(a.Position(), b.Position());
    const Quaternion qa = a.Rotation(), qb = b.Rotation();
    EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w);
    EXPECT_EQ(a.LossyScale(), b.LossyScale());
}
}  // namespace

TEST_F(TransformTest, CachedWorldPoseFollowsEveryChangeUpTheChain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the chain
        // as an argument.
        void (*change)(Chain&);
    };
    const Case cases[] = {
        {"root moves", [](Chain& c) { c.root->SetPosition({-7, 4, 1}); }},
        {"root turns", [](Chain& c) { c.root->Rotate({0, 45, 0}); }},
        {"mid scales", [](Chain& c) { c.mid->SetLocalScale({1, 3, 1}); }},
        {"mid moves", [](Chain& c) { c.mid->SetLocalPosition({-2, 0.25f, 3}); }},
        {"mid turns", [](Chain& c) { c.mid->SetLocalRotation(Quaternion::Euler(5, -60, 12)); }},
        {"leaf moves", [](Chain& c) { c.leaf->SetLocalPosition({-1, 0.5f, 2}); }},
        {"leaf moves in world space", [](Chain& c) { c.leaf->Translate({1, 0, 0}, true); }},
        {"mid re-parented to the root of another chain",
         [](Chain& c) { c.mid->SetParent(MakeChain().mid, false); }},
        {"mid becomes a root keeping its pose", [](Chain& c) { c.mid->SetParent(nullptr, true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new chain for each case keeps one change from carrying over into the next.
        Chain c = MakeChain();
        ExpectSamePose(*c.leaf, TwinOf(*c.leaf));  // fills the caches of the whole chain
        const uint64_t before = c.leaf->Version();
        k.change(c);
        EXPECT_GT(c.leaf->Version(), before);
        // This twin is built after the change, from the new local values and the new parents. A
        // cached pose in the leaf that missed the change would differ from it.
        ExpectSamePose(*c.leaf, TwinOf(*c.leaf));
        ExpectSamePose(*c.mid, TwinOf(*c.mid));
    }
}

TEST_F(TransformTest, InstantiatedCopyHasItsOwnWorldPose) {
    Chain c = MakeChain();
    const Vector3 original = c.leaf->Position();
    Entity* copy = Instantiate(c.mid->GetEntity());  // at the root, keeping the world pose
    // mid has the leaf as its only child, so child 0 of its copy is the leaf's copy.
    Transform& copyLeaf = *copy->GetTransform().GetChild(0);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    // Near, not equal: the copy has no parent, so its pose is reached through different arithmetic
    // than the original's.
    ExpectNear(copyLeaf.Position(), original);
    copy->GetTransform().SetPosition({0, 0, 0});
    ExpectSamePose(copyLeaf, TwinOf(copyLeaf));
    // Moving the copy must not reach the original, whose position is unchanged to the last bit.
    EXPECT_EQ(c.leaf->Position(), original);
    // A copy of the whole chain, its middle then moved: the leaf follows both.
    Entity* chainCopy = Instantiate(c.root->GetEntity());
    Transform& copyMid = *chainCopy->GetTransform().GetChild(0);
    ExpectSamePose(*copyMid.GetChild(0), *c.leaf);
    // The comparison just above has already read the leaf copy's pose, so this move has to make a
    // filled cache stale.
    copyMid.SetLocalPosition({1, 2, 3});
    ExpectSamePose(*copyMid.GetChild(0), TwinOf(*copyMid.GetChild(0)));
}

// The copy is placed under the leaf of the tree being copied. It must hold three levels only; a
// walk that followed live children would meet the new copy below the leaf and copy it too.
TEST_F(TransformTest, CopyPlacedInsideItsOriginalCopiesTheOriginalAsItWas) {
    Chain c = MakeChain();
    Entity* copy = Instantiate(c.root->GetEntity(), c.leaf);  // walked the growing tree before
    Transform& copyRoot = copy->GetTransform();
    ASSERT_EQ(c.leaf->ChildCount(), 1);
    EXPECT_EQ(c.leaf->GetChild(0), &copyRoot);
    ASSERT_EQ(copyRoot.ChildCount(), 1);
    Transform& copyLeaf = *copyRoot.GetChild(0)->GetChild(0);
    // The original leaf now has a child, but the copied leaf has none, since the original had none
    // when the copy was asked for.
    EXPECT_EQ(copyLeaf.ChildCount(), 0);
    EXPECT_EQ(copyLeaf.LocalPosition(), c.leaf->LocalPosition());
    ExpectSamePose(copyLeaf, TwinOf(copyLeaf));
}
