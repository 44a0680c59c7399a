#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Focus.h"
#include "platform/engine/Material.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace {
namespace Tw = Korvan::Tween;
using namespace Korvan::Engine;

// Two equal spins, one allowed to wait while far: whatever ends the wait, the waiting one
// must then show the very rotation of the one that wrote every frame.
class FarAnchorTest : public Korvan::Testing::TestWorld {
protected:
    static constexpr Vector3 c_Far{100, 0, 0};
    Focus& focus = Focus::Of(*world);
    int source = 0;
    Entity* waiting = nullptr;
    Entity* writing = nullptr;
    Tw::Tween waits, writes;

    FarAnchorTest() {
        focus.SetSpheres(&source, {{{0, 0, 0}, 2}}, false);
        waiting = MakeSpun("Waiting");
        writing = MakeSpun("Writing");
        waits = Spin(*waiting).SetFarAnchor(waiting->GetTransform(), 1);
        writes = Spin(*writing);
    }
    Entity* MakeSpun(const std::string& name) {
        Entity* e = world->CreateEntity(name);
        e->GetTransform().SetPosition(c_Far);
        e->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 17));
        return e;
    }
    static Tw::Tween Spin(Entity& e) {
        return Tw::LocalRotateBy(e.GetTransform(), {0, 0, 360}, 0.7f).SetEase(Tw::Ease::InOutSine).SetLoops(-1, Tw::LoopType::Incremental);
    }
    Quaternion Waiting() const { return waiting->GetTransform().LocalRotation(); }
    Quaternion Writing() const { return writing->GetTransform().LocalRotation(); }
};

TEST_F(FarAnchorTest, WaitsWhileFarThenShowsExactlyWhatItWouldHaveWritten) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Case> cases{
        {"the focus comes near", [this] { focus.SetSpheres(&source, {{c_Far + Vector3{3, 0, 0}, 2.5f}}, true); Frames(1); }},
        {"the anchor comes near", [this] { for (Entity* e : {waiting, writing}) e->GetTransform().SetPosition({1, 0, 0}); Frames(1); }},
        {"it is paused", [this] { waits.Pause(); writes.Pause(); }},
        {"it is killed", [this] { waits.Kill(); writes.Kill(); }},
        {"it is asked its time, then paused", [this] {
             EXPECT_EQ(waits.ElapsedTime(), writes.ElapsedTime());
             Frames(5);
             EXPECT_EQ(waits.ElapsedTime(), writes.ElapsedTime());
             waits.Pause();
             writes.Pause();
         }},
        {"the anchor's parent moves near", [this] {
             Entity* holder = world->CreateEntity("Holder");
             for (Entity* e : {waiting, writing}) e->GetTransform().SetParent(&holder->GetTransform());
             Frames(2);
             holder->GetTransform().SetPosition(-c_Far);
             Frames(1);
         }},
        {"it waits for thousands of frames first", [this] { Frames(6000); focus.SetSpheres(&source, {{c_Far, 2}}, true); Frames(1); }},
    };
    const Quaternion start = Waiting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(97);  // past loop ends, in the middle of a loop
        EXPECT_EQ(Waiting(), start) << "a far spin writes nothing";
        EXPECT_NE(Writing(), start);
        c.end();
        EXPECT_EQ(Waiting(), Writing());
        // Reset for the next case: a fresh pair, far again.
        for (Entity* e : {waiting, writing}) world->Destroy(e);
        Frames(1);
        focus.SetSpheres(&source, {{{0, 0, 0}, 2}}, true);
        waiting = MakeSpun("Waiting");
        writing = MakeSpun("Writing");
        waits = Spin(*waiting).SetFarAnchor(waiting->GetTransform(), 1);
        writes = Spin(*writing);
    }
}

// A focus that sweeps past the spinning anchor, in steps of several sizes: in every frame the
// spin writes exactly when the anchor's sphere is near the focus of that frame (a kept answer,
// "near" as well as "far", never outlives the frames it stands for).
TEST_F(FarAnchorTest, WritesInExactlyTheFramesItsAnchorIsNear) {
    for (float step : {0.05f, 0.37f, 1.9f}) {
        SCOPED_TRACE(step);
        int near = 0, far = 0;
        Quaternion before = Waiting();
        for (float x = 80; x < 120; x += step) {
            focus.SetSpheres(&source, {{{x, 0.5f, 0}, 2}}, true);
            Frames(1);
            if (focus.Gap(waiting->GetTransform().Position(), 1) > 0) {
                ++far;
                EXPECT_EQ(Waiting(), before) << "at x " << x;
            } else {
                ++near;
                EXPECT_EQ(Waiting(), Writing()) << "at x " << x;
            }
            before = Waiting();
        }
        EXPECT_GT(near, 0);
        EXPECT_GT(far, 0);
    }
}

// A tween that drives its own anchor: a turn keeps the anchor's origin (the near answer is kept
// across its writes), a move does not, so the mover is asked again after each write and stops
// in the first frame that begins with its anchor out of reach.
TEST_F(FarAnchorTest, ATweenOnItsOwnAnchorWritesExactlyWhileItStartsTheFrameNear) {
    struct Case {
        const char* name;
        std::function<Tw::Tween(Transform&)> make;
    };
    const std::vector<Case> cases{
        {"it moves its anchor", [](Transform& t) { return Tw::LocalMoveX(t, 6, 1.0f).SetEase(Tw::Ease::Linear); }},
        {"it turns its anchor", [](Transform& t) { return Spin(t.GetEntity()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* e = world->CreateEntity("Driven");
        Transform& t = e->GetTransform();
        Tw::Tween tween = c.make(t).SetFarAnchor(t, 0.5f);
        int near = 0, far = 0;
        for (int frame = 0; frame < 50; ++frame) {  // the move ends at frame 60
            const bool nearNow = focus.Gap(t.Position(), 0.5f) <= 0;
            const Vector3 position = t.LocalPosition();
            const Quaternion rotation = t.LocalRotation();
            Frames(1);
            const bool wrote = !(t.LocalPosition() == position) || !(t.LocalRotation() == rotation);
            EXPECT_EQ(wrote, nearNow) << "frame " << frame;
            (nearNow ? near : far) += 1;
        }
        EXPECT_GT(near, 0);
        if (std::string(c.name) == "it moves its anchor") {
            EXPECT_GT(far, 0) << "the move goes out of reach";
        }
        tween.Kill();
        world->Destroy(e);
        Frames(1);
    }
}

TEST_F(FarAnchorTest, AWaitingTweenEndsInTheFrameItsTargetGoes) {
    Frames(10);
    world->Destroy(waiting);
    world->Destroy(writing);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(static_cast<bool>(waits), static_cast<bool>(writes)) << "frame " << i;
    }
    EXPECT_FALSE(waits);
}

// A waiting tween is looked at again when what it refers to goes, though nothing moved: its
// link, its anchor (another entity than its target) or its material. It then ends, or writes,
// in the very frame its writing twin does.
TEST_F(FarAnchorTest, AWaitingTweenHearsWhenWhatItRefersToGoes) {
    struct Pair {
        Tw::Tween waits, writes;
        std::function<void()> end;
        bool targetStays = false;
    };
    std::shared_ptr<Material> materials[2];
    Entity* link = nullptr;
    Entity* anchor = nullptr;
    auto reset = [&] {
        waits.Kill();
        writes.Kill();
        for (Entity* e : {waiting, writing, link, anchor})
            if (e) world->Destroy(e);
        Frames(1);
        waiting = MakeSpun("Waiting");
        writing = MakeSpun("Writing");
        link = MakeSpun("Link");
        anchor = MakeSpun("Anchor");
    };
    const std::vector<std::pair<const char*, std::function<Pair()>>> cases{
        {"its link goes", [&] {
             Pair p;
             p.waits = Spin(*waiting).SetTarget(link).SetFarAnchor(waiting->GetTransform(), 1);
             p.writes = Spin(*writing).SetTarget(link);
             p.end = [&] { world->Destroy(link); link = nullptr; };
             return p;
         }},
        {"its anchor goes", [&] {
             Pair p;
             p.waits = Spin(*waiting).SetFarAnchor(anchor->GetTransform(), 1);
             p.writes = Spin(*writing);
             p.end = [&] { world->Destroy(anchor); anchor = nullptr; };
             p.targetStays = true;
             return p;
         }},
        {"its material goes", [&] {
             for (auto& m : materials) m = std::make_shared<Material>("Glow");
             auto glow = [&](int i) { return Tw::MaterialFloat(materials[i], "_Outline", 1, 0.7f).SetLoops(-1, Tw::LoopType::Yoyo); };
             Pair p;
             p.waits = glow(0).SetFarAnchor(anchor->GetTransform(), 1);
             p.writes = glow(1);
             p.end = [&] { for (auto& m : materials) m.reset(); };
             return p;
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        reset();
        Pair p = make();
        Frames(50);  // asleep by now; asking the handle anything would wake it
        p.end();
        Frames(2);  // a destroyed object goes at the end of the first
        if (p.targetStays) {
            EXPECT_EQ(Waiting(), Writing());
        }
        EXPECT_EQ(static_cast<bool>(p.waits), p.targetStays);
        EXPECT_EQ(static_cast<bool>(p.writes), p.targetStays);
        p.waits.Kill();
        p.writes.Kill();
    }
}

TEST_F(FarAnchorTest, WithoutAFocusNothingWaits) {
    focus.ClearSpheres(&source);
    Frames(20);
    EXPECT_EQ(Waiting(), Writing());
}

TEST_F(FarAnchorTest, OnlyTweensOfTransformsAndMaterialsMayWait) {
    float v = 0;
    Tw::Tween value = Tw::Value(0, 1, 1, [&](float x) { v = x; });
    EXPECT_THROW(value.SetFarAnchor(waiting->GetTransform(), 1), Korvan::ArgumentException);
    EXPECT_THROW(writes.SetFarAnchor(waiting->GetTransform(), -1), Korvan::ArgumentException);
}

}  // namespace
