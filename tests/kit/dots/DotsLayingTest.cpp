// Laying clones on the dots: the pace per frame, the callback, the centre object, facing, and
// stopping on the asker's destroying event.
#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "kit/dots/DotsArc.h"
#include "kit/dots/DotsCircle.h"
#include "kit/dots/DotsPolygon.h"
#include "kit/dots/DotsSegment.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Module {
namespace {

using Engine::Entity;
using Engine::Ref;
using Engine::Vector3;

// Runs the circle, arc, polygon and segment layouts frame by frame on a test world and checks
// which clones exist after each step. Each test fills an argument object with host, shape,
// template and parent, hands it to a Create call together with the destroying event, then steps
// frames. Nothing is cloned during the call: the first frame makes one clone, later frames make up
// to the count per frame, and the callback follows one frame after the last batch. Clones are
// counted by their Marker component, which the host carries too.
struct Marker : Engine::Behaviour {};

class DotsLayingTest : public Testing::TestWorld {
protected:
    // These initialisers run in declaration order, after the base constructor and before SetUp, so
    // the world must already be usable once the base is constructed.
    Marker& marker = *World().CreateTemplate("Marker")->AddComponent<Marker>();
    Engine::Behaviour& host = *Entity::Create("Host")->AddComponent<Marker>();
    Entity& parent = *Entity::Create("Parent");
    Engine::Event<> destroying;
    // Unset means the callback has not run, which differs from a callback that delivered an empty
    // list.
    std::optional<std::vector<Ref<Marker>>> result;
    int callbackFrame = -1;

    // Moved off the origin so that positions taken about the parent can be told from positions
    // about the world's origin.
    DotsLayingTest() { parent.GetTransform().SetPosition({5, 0, 0}); }

    // The callback captures the fixture and writes into its fields, so it must not run after the
    // fixture is gone.
    DotsCompletedCallback<Marker> Store() {
        return DotsCompletedCallback<Marker>::FromFunction([this](std::vector<Ref<Marker>> clones) {
            result = std::move(clones);
            callbackFrame = World().GetTime().frameCount;
        });
    }
    // Clones in the scene (the template lives outside it), the host excluded.
    int Clones() { return static_cast<int>(World().FindObjectsOfType<Marker>().size()) - 1; }
    // Looks among the roots first and then under the parent, because the centre stays at the root
    // while clones are being laid and goes under the parent when the layout finishes.
    Entity* CenterObject() {
        for (Entity* root : World().AllRootEntities())
            if (root->Name() == "Center") return root;
        for (Engine::Transform* c : parent.GetTransform().Children())
            if (c->GetEntity().Name() == "Center") return &c->GetEntity();
        return nullptr;
    }
};

TEST_F(DotsLayingTest, OneCloneInTheFirstWorkingFrameThenCountPerFrameAndTheCallbackAFrameLater) {
    DotsCircleAndInstanceArgs<Marker> args;
    args.InitCreateArgs(&host);
    args.InitCircleArgs(2, 7, Vector3::Forward(), 0, false);
    args.InitInstanceArgs(&marker, &parent.GetTransform(), {0.5f, 0.5f, 0.5f}, 3);
    args.CompletedCallback = Store();
    DotsCircle::CreateCircle(&args, destroying);
    EXPECT_EQ(Clones(), 0) << "nothing in the frame of the call";
    std::vector<int> made;
    for (int f = 0; f < 4; ++f) {
        Frames(1);
        made.push_back(Clones());
    }
    // Running totals, not clones per frame: 1, then 1 + 3 = 4, then 4 + 3 = 7. The fourth frame
    // adds none and runs the callback.
    EXPECT_THAT(made, ::testing::ElementsAre(1, 4, 7, 7));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), 7u);
    EXPECT_EQ(callbackFrame, World().GetTime().frameCount) << "the callback ran in the frame after the third batch";

    // The clones sit on the circle about the parent, face the centre, and the centre went under
    // the parent.
    Entity* center = CenterObject();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->GetTransform().Parent(), &parent.GetTransform());
    for (const Ref<Marker>& clone : *result) {
        ASSERT_TRUE(clone);
        const Engine::Transform& t = clone->GetTransform();
        EXPECT_EQ(t.Parent(), &center->GetTransform());
        EXPECT_NEAR(Vector3::Distance(t.Position(), {5, 0, 0}), 2, 1e-4f);
        // Both vectors have length one, so a dot product of 1 means the clone's forward points
        // straight at the centre.
        EXPECT_NEAR(Vector3::Dot(t.Forward(), (Vector3{5, 0, 0} - t.Position()).Normalized()), 1, 1e-4f);
        EXPECT_EQ(t.LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    }
}

TEST_F(DotsLayingTest, TheDestroyingEventStopsTheLayingWithoutACallback) {
    DotsArc::DotsArcAndInstanceArgs<Marker> args;
    args.InitCreateArgs(&host);
    args.InitArcArgs(1, 6, 0, 180, Vector3::Up());
    args.InitInstanceArgs(&marker, &parent.GetTransform(), Vector3::One(), 2);
    args.CompletedCallback = Store();
    DotsArc::CreateArc(&args, destroying);
    Frames(2);
    // One clone in the first frame and two in the second, so three of the six are still to come
    // when the event fires.
    EXPECT_EQ(Clones(), 3);
    destroying.Invoke();
    // Without the stop, two more frames would lay the remaining three clones and a third would run
    // the callback; five leave room for all of that.
    Frames(5);
    EXPECT_EQ(Clones(), 3) << "the clones made stay";
    EXPECT_FALSE(result);
    Entity* center = CenterObject();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->GetTransform().Parent(), nullptr) << "a stopped layout leaves its centre at the root";
}

// Four sides with one cut each give 4 * (1 + 1) = 8 dots. The up axis would put a circle in the XZ
// plane, yet the polygon keeps z at 0.
TEST_F(DotsLayingTest, APolygonLiesInTheXYPlaneWhateverTheAxis) {
    DotsPolygonAndInstanceArgs<Marker> args;
    args.InitCreateArgs(&host);
    args.InitCircleArgs(1, 4, Vector3::Up(), 0, false);
    args.SetNumberOfCuts(1);
    args.InitInstanceArgs(&marker, &parent.GetTransform(), Vector3::One(), 10);
    args.CompletedCallback = Store();
    DotsPolygon::CreatePolygon(&args, destroying);
    // With ten per frame, the first frame lays one clone, the second the other seven, and the
    // third runs the callback.
    Frames(3);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 8u);
    for (const Ref<Marker>& clone : *result) EXPECT_NEAR(clone->GetTransform().Position().z, 0, 1e-5f);
    // Entry 1 is the cut halfway between the first two vertices, (6, 0, 0) and (5, 1, 0), hence
    // (5.5, 0.5, 0).
    EXPECT_NEAR((*result)[1]->GetTransform().Position().x, 5.5f, 1e-5f);
    EXPECT_NEAR((*result)[1]->GetTransform().Position().y, 0.5f, 1e-5f);
}

TEST_F(DotsLayingTest, MissingHostOrParentLaysNothing) {
    DotsCircleAndInstanceArgs<Marker> args;
    args.InitCircleArgs(1, 3, Vector3::Forward(), 0, false);
    args.InitInstanceArgs(&marker, &parent.GetTransform(), Vector3::One(), 1);
    args.CompletedCallback = Store();
    DotsCircle::CreateCircle(&args, destroying);  // no host
    args.InitCreateArgs(&host);
    args.InitInstanceArgs(&marker, nullptr, Vector3::One(), 1);
    DotsCircle::CreateCircle(&args, destroying);  // no parent
    Frames(5);
    EXPECT_EQ(Clones(), 0);
    EXPECT_FALSE(result);
    // A refused call must not subscribe to the event either, or a handler would remain with no
    // laying to stop.
    EXPECT_FALSE(destroying.HasSubscribers()) << "no routine, no stop handler";
}

TEST_F(DotsLayingTest, SegmentClonesSitOnTheDotsUnderTheParent) {
    SegmentEntitiesArgs<Marker> args;
    args.InitCreateArgs(&host, 0);
    // A count of zero per frame is raised to one, as a laying that adds nothing each frame could
    // not finish.
    EXPECT_EQ(args.CountPerFrame, 1);
    args.InitCreateArgs(&host, 2);
    args.InitInstanceArgs(&marker, &parent.GetTransform(), {2, 2, 2});
    // 10 / 4 = 2.5 is rounded up to three dots, at y = 4, 8 and 12; the last lies beyond the
    // segment's end.
    args.InitSegmentArgs({0, 0, 0}, {0, 10, 0}, 4, Common::Module::RoundingMode::Ceiling);
    args.CompletedCallback = Store();
    DotsSegment::CreateSegment(args, destroying);
    std::vector<int> made;
    for (int f = 0; f < 3; ++f) {
        Frames(1);
        made.push_back(Clones());
    }
    EXPECT_THAT(made, ::testing::ElementsAre(1, 3, 3));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Engine::Transform& t = (*result)[static_cast<size_t>(i)]->GetTransform();
        // Segment clones hang directly under the parent, with no centre object between them as in
        // the circle layout.
        EXPECT_EQ(t.Parent(), &parent.GetTransform());
        EXPECT_NEAR(t.Position().y, 4.0f * static_cast<float>(i + 1), 1e-5f);
        EXPECT_EQ(t.LocalScale(), (Vector3{2, 2, 2}));
    }
}

TEST_F(DotsLayingTest, ASegmentWithoutTemplateStillCallsBackWithEmptyEntries) {
    SegmentEntitiesArgs<Marker> args;
    args.InitCreateArgs(&host, 5);
    args.InitInstanceArgs(nullptr, &parent.GetTransform(), Vector3::One());
    args.InitSegmentArgs({0, 0, 0}, {8, 0, 0}, 4, Common::Module::RoundingMode::Round);
    args.CompletedCallback = Store();
    DotsSegment::CreateSegment(args, destroying);
    Frames(3);
    ASSERT_TRUE(result);
    // 8 / 4 gives two dots, and each keeps its entry in the list although there was no template to
    // clone.
    ASSERT_EQ(result->size(), 2u);
    EXPECT_FALSE((*result)[0]);
    EXPECT_FALSE((*result)[1]);

    // No dots: no routine at all.
    result.reset();
    args.InitSegmentArgs({0, 0, 0}, {8, 0, 0}, 0, Common::Module::RoundingMode::Round);
    // Compared with the count just before the call, so the check does not depend on what the first
    // laying left subscribed.
    const size_t handlers = destroying.Count();
    DotsSegment::CreateSegment(args, destroying);
    EXPECT_EQ(destroying.Count(), handlers);
}

}  // namespace
}  // namespace Korvan::Module
