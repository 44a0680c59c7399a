// Curve meshes: a curve of symmetric Bézier points copied into a spline whenever it changes, and
// the curves it refuses.
#include <gmock/gmock.h>

#include <functional>

#include "kit/spline/CurveMesh.h"
#include "kit/spline/SplineCurvePoint.h"
#include "kit/spline/SplineNodeDirection.h"
#include "platform/curve/Curve.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Entity;
using Engine::Vector3;

class CurveMeshTest : public Testing::TestWorld {
protected:
    // Spline and curve sit on separate entities at different places, so a copy that skipped the
    // change of space would show up in the numbers.
    Entity& splineHost = *Entity::Create("SplineHost");
    Splines::Spline& spline = *splineHost.AddComponent<Splines::Spline>();
    Entity& curveHost = *Entity::Create("CurveHost");
    Curves::Curve& curve = *curveHost.AddComponent<Curves::Curve>();
    CurveMesh* mesh = nullptr;

    CurveMeshTest() {
        splineHost.GetTransform().SetPosition({0, 0, 5});
        curveHost.GetTransform().SetPosition({1, 0, 0});
    }
    // The handles are passed as exact opposites, which is what a symmetric point needs. The second
    // one, equal to the handle argument, is the one that ends up in the node's Direction.
    void AddSymmetric(Vector3 local, Vector3 handle) {
        curve.AddPoint(curve.CreatePointFromLocalPosition(local, Curves::ControlType::BezierSymmetric, -handle, handle));
    }
    // The Spline field can only be set once AddComponent has returned, so the explicit rebuild
    // makes the first copy without waiting for an edit of the curve. Points added before this call
    // are copied by it.
    void AddMesh() {
        mesh = curveHost.AddComponent<CurveMesh>();
        mesh->Spline = &spline;
        mesh->RebuildSpline();
    }
};

TEST_F(CurveMeshTest, AClosedCurveOfThreeSymmetricPointsGivesFourNodesInTheSplinesSpace) {
    AddSymmetric({0, 0, 0}, {1, 0, 0});
    AddSymmetric({4, 0, 0}, {0, 0, 1});
    AddSymmetric({2, 0, 3}, {-1, 0, 0});
    curve.SetClosed(true);
    AddMesh();
    // Closing the curve adds one node: three points give three nodes and a fourth that repeats the
    // first.
    ASSERT_EQ(spline.NodeCount(), 4);
    // World (1,0,0) + local, seen from the spline at (0,0,5).
    const Vector3 offset{1, 0, -5};
    // The second point, for example, goes from local (4,0,0) to world (5,0,0) and from there to
    // (5,0,-5) as the spline sees it.
    const Vector3 expected[4] = {Vector3{0, 0, 0} + offset, Vector3{4, 0, 0} + offset, Vector3{2, 0, 3} + offset, offset};
    const Vector3 handles[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Splines::SplineNode& node = spline.Nodes()[static_cast<size_t>(i)];
        EXPECT_LT((node.Position - expected[i]).Magnitude(), 1e-5f);
        // Direction is a position in the spline's space and not an offset: node 1 lies at (5,0,-5)
        // with the handle (0,0,1), so its Direction is (5,0,-4).
        EXPECT_LT((node.Direction - (expected[i] + handles[i])).Magnitude(), 1e-5f) << "the end of the second handle";
    }
}

TEST_F(CurveMeshTest, EditingTheCurveRebuildsTheSpline) {
    AddSymmetric({0, 0, 0}, {1, 0, 0});
    AddSymmetric({4, 0, 0}, {1, 0, 0});
    AddMesh();
    ASSERT_EQ(spline.NodeCount(), 2);
    // No frame is run between the edit and the check, so the copy has to happen inside the setter
    // call. Local 6 plus the curve's own x of 1 gives 7.
    curve.Point(1).SetPositionLocal({6, 0, 0});
    EXPECT_NEAR(spline.Nodes()[1].Position.x, 7, 1e-5f);
    AddSymmetric({6, 0, 2}, {0, 0, 1});
    EXPECT_EQ(spline.NodeCount(), 3);
    EXPECT_FALSE(mesh->Positions().empty()) << "the splitter's own step still runs";
}

TEST_F(CurveMeshTest, CurvesItCannotCopyLeaveTheSplineAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Curves::Curve&)> spoil;
    };
    // Each entry breaks one condition and leaves the rest valid, so a failure points at a single
    // refusal.
    const Case cases[] = {
        {"an independent point",
         [](Curves::Curve& c) { c.Point(1).SetControlType(Curves::ControlType::BezierIndependent); }},
        {"a point without handles", [](Curves::Curve& c) { c.Point(0).SetControlType(Curves::ControlType::None); }},
        {"2D mode", [](Curves::Curve& c) { c.SetMode2D(Curves::Mode2D::XZ); }},
        {"snapping", [](Curves::Curve& c) { c.SetSnapStep(0.5f); }},
        {"points kept as components", [](Curves::Curve& c) { c.SetPointsMode(Curves::PointsMode::Components); }},
    };
    // One curve and one mesh serve all the cases, so each round first undoes the settings an
    // earlier case may have changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        curve.Clear();
        curve.SetMode2D(Curves::Mode2D::Off);
        curve.SetSnapStep(0);
        curve.SetPointsMode(Curves::PointsMode::Inline);
        AddSymmetric({0, 0, 0}, {1, 0, 0});
        AddSymmetric({4, 0, 0}, {1, 0, 0});
        if (!mesh) AddMesh();
        // The marker node goes in after the two points, because adding those is itself a copyable
        // edit that would overwrite it.
        spline.ClearNodes();
        spline.AddNode({{9, 9, 9}, {9, 9, 10}});
        // Both the edit and the explicit rebuild after it must leave the marker node alone.
        c.spoil(curve);
        mesh->RebuildSpline();
        ASSERT_EQ(spline.NodeCount(), 1);
        EXPECT_EQ(spline.Nodes()[0].Position, (Vector3{9, 9, 9}));
    }
}

TEST(SplineNodeDirectionTest, HandlePointsFromNeighbours) {
    using D = SplineNodeDirection;
    // The handle is 0.001 long whatever the distance: the other end is 10 away, yet only the
    // direction towards it counts.
    EXPECT_EQ(D::FromLineSegmentPoint({1, 0, 0}, {1, 0, 10}), (Vector3{1, 0, 0.001f}));
    // Here the direction runs from the previous neighbour to the next, from y -3 to y 5, and is
    // again cut to a length of 0.001.
    EXPECT_EQ(D::FromRegularPolygonPoint({0, 0, 0}, {0, -3, 0}, {0, 5, 0}), (Vector3{0, 0.001f, 0}));
    const Vector3 p = D::FromBezierControlPoint({1, 1, 1}, {0, 1, 1}, {4, 1, 1});
    EXPECT_NEAR(p.x, 3, 1e-6f);  // half the 4-long span from the point
    EXPECT_EQ(D::FromBezierControlPoint({1, 1, 1}, {2, 2, 2}, {2, 2, 2}), (Vector3{1, 1, 1})) << "no span, no handle";
}

TEST(CurvePointConvertTest, FewerThanTwoPointsOrNoSplineGiveNone) {
    Engine::World world;
    auto* spline = Entity::Create("S")->AddComponent<Splines::Spline>();
    const std::vector<Curves::CurvePoint> one(1);
    EXPECT_FALSE(CurvePointConvert::ToSplineCurvePoint(spline, one));
    EXPECT_FALSE(CurvePointConvert::ToSplineCurvePoint(nullptr, std::vector<Curves::CurvePoint>(3)));
    EXPECT_FALSE(CurvePointConvert::ToSplineCurvePoint(spline, std::nullopt));
    // The result keeps one entry per input point, so indices still match when a point cannot be
    // converted; such an entry is empty and is not dropped.
    const auto two = CurvePointConvert::ToSplineCurvePoint(spline, std::vector<Curves::CurvePoint>(2));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->size(), 2u);
    EXPECT_FALSE((*two)[0]) << "a point without symmetric handles has no entry";
}

}  // namespace
}  // namespace Korvan::SDK
