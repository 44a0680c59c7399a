// Transform watch: one notice per arming when the world pose goes stale, from any ancestor,
// to each listener that armed it; destroyed transforms leave the lists.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/engine/TransformWatch.h"
#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;

namespace {

class TransformWatchTest : public Korvan::Testing::TestWorld {
protected:
    // Collects the listener's pending notices into a new vector, so each call shows only what this
    // one Take delivered.
    std::vector<const Transform*> Take(TransformWatch::Listener l) {
        std::vector<const Transform*> out;
        watch.Take(l, out);
        return out;
    }
    // The TestWorld base is constructed before this member, so World() can be called here.
    TransformWatch& watch = TransformWatch::Of(World());
};

TEST_F(TransformWatchTest, AnyChangeUpTheChainTellsEachArmingListenerOnce) {
    const auto a = watch.AddListener(), b = watch.AddListener();
    Entity* root = Entity::Create("root");
    Entity* mid = Entity::Create("mid", &root->GetTransform());
    Entity* leaf = Entity::Create("leaf", &mid->GetTransform());
    Entity* other = Entity::Create("other");
    const Transform* t = &leaf->GetTransform();
    struct Case {
        const char* what;
        // std::function, because the lambdas capture the test's entities by reference.
        std::function<void()> change;
    };
    const Case cases[] = {
        {"own position", [&] { leaf->GetTransform().SetLocalPosition({1, 0, 0}); }},
        {"grandparent rotation", [&] { root->GetTransform().SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"parent scale", [&] { mid->GetTransform().SetLocalScale({2, 2, 2}); }},
        {"new parent", [&] { leaf->GetTransform().SetParent(&other->GetTransform()); }},
        {"new parent's move", [&] { other->GetTransform().SetPosition({0, 5, 0}); }},
    };
    // The cases share one tree and depend on their order: the fourth puts the leaf under `other`,
    // which the fifth then moves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t version = watch.Arm(*t, a);
        watch.Arm(*t, b);
        // Arming alone must not produce a notice.
        EXPECT_TRUE(Take(a).empty());
        c.change();
        c.change();  // already stale: no second notice
        // Each listener gets its own single notice, and a's Take does not use up b's.
        EXPECT_EQ(Take(a), std::vector<const Transform*>{t});
        EXPECT_EQ(Take(b), std::vector<const Transform*>{t});
        EXPECT_NE(t->Version(), version);
        c.change();  // disarmed by the notice
        EXPECT_TRUE(Take(a).empty());
    }
    // An unrelated change tells nothing.
    watch.Arm(*t, a);
    // The leaf hangs under `other` since the fourth case, so root is no longer one of its
    // ancestors.
    root->GetTransform().SetPosition({3, 3, 3});
    EXPECT_TRUE(Take(a).empty());
}

TEST_F(TransformWatchTest, DestroyedTransformsLeaveTheListsAndListenersAreBounded) {
    const auto l = watch.AddListener();
    Entity* parent = Entity::Create("parent");
    Entity* listed = Entity::Create("listed", &parent->GetTransform());
    Entity* armed = Entity::Create("armed");
    Entity* kept = Entity::Create("kept", &parent->GetTransform());
    watch.Arm(listed->GetTransform(), l);
    watch.Arm(kept->GetTransform(), l);
    watch.Arm(armed->GetTransform(), l);
    parent->GetTransform().SetPosition({1, 0, 0});  // lists `listed` and `kept`
    // `listed` goes while its notice is waiting to be taken, `armed` while it is still waiting for
    // a change. Neither pointer may come out of Take, as it would point to a destroyed transform;
    // only `kept` remains.
    World().DestroyImmediate(listed);
    World().DestroyImmediate(armed);
    EXPECT_EQ(Take(l), std::vector<const Transform*>{&kept->GetTransform()});

    // Starts at 1 because `l` already holds one place. The loop takes the rest, and the next
    // listener is refused with an exception.
    for (int i = 1; i < TransformWatch::c_MaxListeners; ++i) watch.AddListener();
    EXPECT_THROW(watch.AddListener(), std::length_error);
}

}  // namespace
