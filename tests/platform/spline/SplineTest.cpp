// The spline's node list, its change event and its curves measured by arc length.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/spline/Spline.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Splines {
namespace {

using Engine::Vector3;

// Collects NodeListChanged calls in two parallel lists, so senders[i] belongs to changes[i]. It is
// a Behaviour because the event is subscribed with a component and a member function.
struct Recorder : Engine::Behaviour {
    std::vector<NodeListChangedArgs> changes;
    std::vector<Spline*> senders;
    void OnChanged(Spline* sender, NodeListChangedArgs args) {
        senders.push_back(sender);
        changes.push_back(args);
    }
};

class SplineTest : public Testing::TestWorld {
protected:
    // The entity's name matters: the refusal test looks for 'Spline' in the exception message.
    // Each test gets its own spline, which starts without nodes.
    Spline& spline = *Engine::Entity::Create("Spline")->AddComponent<Spline>();
};

TEST_F(SplineTest, NodeListChangesAreReportedWithSenderTypeIndexAndFormerCount) {
    auto* recorder = Engine::Entity::Create("Recorder")->AddComponent<Recorder>();
    spline.NodeListChanged.Add(recorder, &Recorder::OnChanged);
    spline.AddNode({{0, 0, 0}, {1, 0, 0}});
    spline.AddNode({{2, 0, 0}, {3, 0, 0}});
    spline.InsertNode(1, {{1, 1, 0}, {2, 1, 0}});
    spline.SetNode(0, {{0, 0, 1}, {1, 0, 1}});  // a move, not a list change
    spline.RemoveNode(2);
    spline.ClearNodes();

    struct Expected {
        ListChangeType type;
        int index, count;
    };
    // Count is the number of nodes before the change, so removing node 2 of three reports 3 and
    // the clear that follows reports 2 with index 0. SetNode has no row here; an event from it
    // would make the sizes differ.
    const std::vector<Expected> expected = {{ListChangeType::Add, 0, 0},
                                            {ListChangeType::Add, 1, 1},
                                            {ListChangeType::Insert, 1, 2},
                                            {ListChangeType::Remove, 2, 3},
                                            {ListChangeType::Clear, 0, 2}};
    // Stops the test on a mismatch, since the loop below indexes the recorded lists by the
    // expected size.
    ASSERT_EQ(recorder->changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder->changes[i].Type, expected[i].type);
        EXPECT_EQ(recorder->changes[i].Index, expected[i].index);
        EXPECT_EQ(recorder->changes[i].Count, expected[i].count);
        EXPECT_EQ(recorder->senders[i], &spline);
    }
    EXPECT_EQ(spline.NodeCount(), 0);
}

TEST_F(SplineTest, OneCurvePerNeighbouringPairFollowingTheNodesAfterEveryChange) {
    EXPECT_TRUE(spline.Curves().empty());
    // Position and direction coincide in these nodes, so both inner handles lie on the end points
    // and each curve is a straight segment. Its length is then just the distance between nodes: 2
    // + 3 = 5 for the three below.
    spline.AddNode({{0, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(spline.Curves().empty());
    spline.AddNode({{2, 0, 0}, {2, 0, 0}});
    spline.AddNode({{2, 0, 3}, {2, 0, 3}});
    ASSERT_EQ(spline.Curves().size(), 2u);
    EXPECT_NEAR(spline.Curves()[0].Length(), 2.0f, 1e-5f);
    EXPECT_NEAR(spline.Length(), 5.0f, 1e-5f);

    const uint64_t before = spline.CurvesVersion();
    // Pulls the last node from z = 3 to z = 1, so the second segment shrinks to 1 and the total to
    // 2 + 1 = 3. The version is only required to differ, not to grow by a set step.
    spline.SetNode(2, {{2, 0, 1}, {2, 0, 1}});
    EXPECT_NE(spline.CurvesVersion(), before);
    EXPECT_NEAR(spline.Length(), 3.0f, 1e-5f);
    EXPECT_EQ(spline.Curves()[1].Node2().Position, (Vector3{2, 0, 1}));

    // Dropping the first node takes its curve along; what remains is the segment from (2,0,0) to
    // (2,0,1), of length 1.
    spline.RemoveNode(0);
    ASSERT_EQ(spline.Curves().size(), 1u);
    EXPECT_NEAR(spline.Length(), 1.0f, 1e-5f);
}

TEST_F(SplineTest, SecondHandleIsTheMirrorOfTheDirection) {
    // An S from (0,0,0) to (4,0,0): node 2's direction (5,0,-2) mirrors to the handle (3,0,2).
    spline.AddNode({{0, 0, 0}, {1, 0, 2}});
    spline.AddNode({{4, 0, 0}, {5, 0, -2}});
    const CubicBezierCurve& c = spline.Curves()[0];
    // At t = 1/2 the Bézier is (p0 + 3 p1 + 3 p2 + p3) / 8 = (0 + 3 + 9 + 4, 0, 0 + 6 + 6 + 0) / 8.
    const Vector3 mid = c.LocationAtTime(0.5f);
    EXPECT_NEAR(mid.x, 2.0f, 1e-6f);
    EXPECT_NEAR(mid.z, 1.5f, 1e-6f);
    // It passes node 2 heading for node 2's direction point.
    const Vector3 heading = Vector3{1, 0, -2}.Normalized();
    // The end tangent follows p3 - p2 = (4,0,0) - (3,0,2) = (1,0,-2), compared after normalizing
    // because TangentAtTime is expected to have unit length.
    EXPECT_LT((c.TangentAtTime(1) - heading).Magnitude(), 1e-6f);
}

TEST_F(SplineTest, DistanceFollowsTheArcNotTheParameter) {
    // A strongly uneven curve: the parameter crowds at the start.
    spline.AddNode({{0, 0, 0}, {0, 0, 0}});
    spline.AddNode({{10, 0, 0}, {10, 0, 6}});
    const CubicBezierCurve& c = spline.Curves()[0];
    // Reference by dense chords in double precision.
    // Reference by dense chords in double precision: p0 = p1 = 0, p2 = (10, 0, -6), p3 = (10, 0, 0).
    std::vector<double> dist{0};
    // Starts with the point at t = 0, as dist does, so one index picks a distance and its position
    // in both lists.
    std::vector<Vector3> pos{Vector3::Zero()};
    double px = 0, pz = 0;
    const int n = 200000;
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        // The p0 and p1 terms vanish because both points are the origin, leaving 3ut² p2 + t³ p3;
        // z has no t³ term because p3.z is 0.
        const double x = 3 * u * t * t * 10 + t * t * t * 10, z = 3 * u * t * t * -6;
        dist.push_back(dist.back() + std::hypot(x - px, z - pz));
        pos.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
        px = x;
        pz = z;
    }
    EXPECT_NEAR(c.Length(), dist.back(), 1e-4);
    for (double fraction : {0.1, 0.25, 0.5, 0.8, 0.99}) {
        const double d = fraction * dist.back();
        // Finds the first dense point at or beyond d. The fractions stay below 1, so k is within
        // the list. The curve's speed is at most 18 per unit of t, so neighbouring points are at
        // most about 18 / 200000 = 0.00009 apart, well inside the 0.001 tolerance.
        const size_t k = static_cast<size_t>(std::lower_bound(dist.begin(), dist.end(), d) - dist.begin());
        const Vector3 got = c.SampleAtDistance(static_cast<float>(d)).Location;
        EXPECT_LT((got - pos[k]).Magnitude(), 1e-3f) << "at " << fraction << " of the length";
    }
}

TEST_F(SplineTest, SamplesBeyondTheEndsGoOnAlongTheEndTangents) {
    spline.AddNode({{0, 0, 0}, {1, 0, 0}});
    spline.AddNode({{2, 0, 2}, {2, 0, 3}});
    const float length = spline.Length();
    // The last handle mirrors to (2,0,1), so the curve leaves node 2 along +z; 1.5 further on, z
    // is 2 + 1.5 = 3.5.
    const Vector3 after = spline.SampleAtDistance(length + 1.5f).Location;
    EXPECT_NEAR(after.x, 2.0f, 1e-4f);
    EXPECT_NEAR(after.z, 3.5f, 1e-4f);
    // A negative distance runs backwards along the start tangent (1,0,0), which puts -1 at x = -1.
    const Vector3 before = spline.SampleAtDistance(-1).Location;
    EXPECT_NEAR(before.x, -1.0f, 1e-4f);
    EXPECT_NEAR(before.z, 0.0f, 1e-4f);
}

TEST_F(SplineTest, BadNodesAndIndicesAreRefusedNamingTheSpline) {
    spline.AddNode({{0, 0, 0}, {1, 0, 0}});
    const float nan = std::nanf("");
    EXPECT_THAT([&] { spline.AddNode({{nan, 0, 0}, {1, 0, 0}}); },
                ::testing::ThrowsMessage<ArgumentException>(::testing::HasSubstr("'Spline'")));
    // With a single node the only valid index is 0, and the message has to state that range.
    EXPECT_THAT([&] { spline.RemoveNode(1); },
                ::testing::ThrowsMessage<ArgumentException>(::testing::HasSubstr("node index 1 outside 0 … 0")));
    EXPECT_THROW(spline.InsertNode(2, {}), ArgumentException);
    EXPECT_THROW(spline.SetNode(-1, {}), ArgumentException);
    // The refused calls must leave the list as it was, with just the first node in it.
    EXPECT_EQ(spline.NodeCount(), 1);
}

}  // namespace
}  // namespace Korvan::Splines
