// Points, points modes, settings, the change event, and cloning curve templates.
#include <gmock/gmock.h>

#include "platform/curve/CurveMath.h"
#include "platform/curve/CurvePolylineSplitter.h"
#include "platform/engine/Exception.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Curves {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Fixture for the curve tests: one entity carrying a CurveMath and the curve it works on, plus a
// count of the curve's change events. The curve starts without points, so each test adds its own.
class CurveTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        entity = Engine::Entity::Create("Curve");
        // Off the origin, so that local and world positions differ by 10 in x and a mix-up of the
        // two spaces shows.
        entity->GetTransform().SetPosition({10, 0, 0});
        math = CurveMath::Require(*entity);
        curve = math->GetCurve();
        // Subscribed before any point exists, so the points a test adds are counted too.
        curve->Changed.Add(Engine::Callback<>::FromFunction([this] { ++changes; }));
    }
    // Raises three change events. Only the middle point has handles; it is given the first one,
    // and the symmetric type supplies the second.
    void AddThree() {
        curve->AddPoint(CurvePoint({0, 0, 0}));
        curve->AddPoint(CurvePoint({1, 0, 0}, ControlType::BezierSymmetric, {-0.5f, 0, 0}));
        curve->AddPoint(CurvePoint({1, 2, 0}));
    }
    // Copies the positions out, so a list taken before a change of storage can be compared with
    // one taken after it.
    std::vector<Vector3> LocalPositions() const {
        std::vector<Vector3> out;
        for (int i = 0; i < curve->PointsCount(); ++i) out.push_back(curve->Point(i).PositionLocal());
        return out;
    }

    Engine::Entity* entity = nullptr;
    CurveMath* math = nullptr;
    Curve* curve = nullptr;
    int changes = 0;
};

TEST_F(CurveTest, PointsInWorldAndLocalSpace) {
    AddThree();
    CurvePoint& p = curve->Point(1);
    EXPECT_EQ(p.GetCurve(), curve);
    EXPECT_EQ(p.PositionWorld(), Vector3(11, 0, 0));
    // Symmetric handles mirror each other; world handles are handle-end positions.
    EXPECT_EQ(p.ControlSecondLocal(), Vector3(0.5f, 0, 0));
    // Entity 10 + point 1 + handle -0.5 = 10.5.
    EXPECT_EQ(p.ControlFirstWorld(), Vector3(10.5f, 0, 0));
    // The point is at (11, 0, 0) in the world, so this second handle is (0, 1, 0) from it, and the
    // first becomes its mirror, (0, -1, 0).
    p.SetControlSecondWorld({11, 1, 0});
    EXPECT_EQ(p.ControlFirstLocal(), Vector3(0, -1, 0));
    p.SetPositionWorld({13, 3, 0});
    EXPECT_EQ(p.PositionLocal(), Vector3(3, 3, 0));

    // Handles go in as world positions and are kept as offsets from the point: 11 - 12 = -1 in x
    // for the first.
    CurvePoint made = curve->CreatePointFromWorldPosition({12, 0, 0}, ControlType::BezierIndependent, {11, 0, 0}, {12, 1, 0});
    EXPECT_EQ(made.PositionLocal(), Vector3(2, 0, 0));
    EXPECT_EQ(made.ControlFirstLocal(), Vector3(-1, 0, 0));
    EXPECT_EQ(made.ControlSecondLocal(), Vector3(0, 1, 0));
}

TEST_F(CurveTest, AddInsertDeleteClearRaiseTheChangeEvent) {
    AddThree();
    EXPECT_EQ(changes, 3);
    curve->AddPoint(CurvePoint({5, 5, 5}), 0);
    EXPECT_EQ(LocalPositions().front(), Vector3(5, 5, 5));
    curve->Delete(0);
    curve->Point(2).SetPositionLocal({1, 3, 0});
    curve->Point(0).SetControlType(ControlType::BezierIndependent);
    curve->SetClosed(true);
    curve->SetClosed(true);  // no change, no event
    // Three from AddThree, then one each for the insert, the delete, the move, the control type
    // and the first SetClosed.
    EXPECT_EQ(changes, 8);
    curve->Clear();
    EXPECT_EQ(curve->PointsCount(), 0);
    // Clearing raises one event for the whole curve, not one per point.
    EXPECT_EQ(changes, 9);
}

TEST_F(CurveTest, BadIndicesAreRefusedWithTheirPlace) {
    AddThree();
    try {
        curve->Point(3);
        FAIL() << "no exception";
    } catch (const ArgumentException& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("point index 3 is out of range [0, 3)"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'Curve'"));
    }
    EXPECT_THROW(curve->Delete(-1), ArgumentException);
    EXPECT_THROW(curve->AddPoint(CurvePoint(), 5), ArgumentException);
    EXPECT_THROW(curve->SetSnapStep(-1), ArgumentException);
    // A refused call leaves the points as they were.
    EXPECT_EQ(curve->PointsCount(), 3);
}

TEST_F(CurveTest, TwoDimensionalModeAndSnappingConstrainPoints) {
    curve->AddPoint(CurvePoint({1.2f, 2.7f, 3.4f}, ControlType::BezierIndependent, {0, 1, 1}, {1, 1, 1}));
    curve->SetMode2D(Mode2D::XY);
    // Setting the mode flattens points already on the curve, handles included.
    EXPECT_EQ(curve->Point(0).PositionLocal(), Vector3(1.2f, 2.7f, 0));
    EXPECT_EQ(curve->Point(0).ControlFirstLocal(), Vector3(0, 1, 0));
    curve->SetSnapStep(0.5f);
    // Rounds to the nearest step: 1.2 / 0.5 = 2.4 goes to 2 steps, 2.7 / 0.5 = 5.4 to 5.
    EXPECT_EQ(curve->Point(0).PositionLocal(), Vector3(1.0f, 2.5f, 0));
    curve->Point(0).SetPositionLocal({0.3f, 0.8f, 9});
    // Later writes are constrained as well: 0.3 rounds up to 0.5, 0.8 to 1.0, and the z of 9 is
    // dropped.
    EXPECT_EQ(curve->Point(0).PositionLocal(), Vector3(0.5f, 1.0f, 0));
    EXPECT_TRUE(curve->Snapping());
}

TEST_F(CurveTest, PointsModesKeepTheShapeAndTheirOwnStorage) {
    AddThree();
    const float length = math->TotalDistance();
    const auto positions = LocalPositions();

    curve->SetPointsMode(PointsMode::Components);
    EXPECT_EQ(entity->GetComponents<CurvePointComponent>().size(), 3u);
    EXPECT_EQ(LocalPositions(), positions);
    EXPECT_FLOAT_EQ(math->TotalDistance(), length);
    EXPECT_EQ(curve->Point(1).GetControlType(), ControlType::BezierSymmetric);

    curve->SetPointsMode(PointsMode::Entities);
    Frames(1);  // the components of the previous mode go at the end of the frame
    EXPECT_TRUE(entity->GetComponents<CurvePointComponent>().empty());
    // Fatal on failure, since GetChild(2) below needs the third child.
    ASSERT_EQ(entity->GetTransform().ChildCount(), 3);
    EXPECT_EQ(LocalPositions(), positions);
    EXPECT_NEAR(math->TotalDistance(), length, 1e-5);

    // A point entity's transform is the point: moving it moves the curve.
    entity->GetTransform().GetChild(2)->SetLocalPosition({1, 5, 0});
    EXPECT_EQ(curve->Point(2).PositionLocal(), Vector3(1, 5, 0));
    // A distance past the end gives the last point; its new y shows that the math noticed the
    // transform's move.
    EXPECT_NEAR(math->PositionByDistance(1000).y, 5, 1e-5);

    curve->Delete(0);
    Frames(1);
    EXPECT_EQ(entity->GetTransform().ChildCount(), 2);
    // The remaining points move down by one, so the former point 1 is now first.
    EXPECT_EQ(curve->Point(0).PositionLocal(), Vector3(1, 0, 0));
}

TEST_F(CurveTest, ClonedTemplatesKeepTheirPointsAndMath) {
    for (PointsMode mode : {PointsMode::Inline, PointsMode::Components, PointsMode::Entities}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Engine::Entity* tpl = World().CreateTemplate("EndCurve");
        CurveMath* tplMath = CurveMath::Require(*tpl);
        Curve* tplCurve = tplMath->GetCurve();
        // Set before the points are added, so that they go straight into the storage under test.
        tplCurve->SetPointsMode(mode);
        tplCurve->AddPoint(CurvePoint({0, 0, 0}));
        tplCurve->AddPoint(CurvePoint({0, 0, 6}));
        EXPECT_FLOAT_EQ(tplMath->TotalDistance(), 6);  // a table built before cloning must not leak

        Engine::Entity* clone = Engine::Instantiate(*tpl, Vector3{0, -20, 0}, Quaternion::Identity());
        auto* math2 = clone->GetComponent<CurveMath>();
        Curve* curve2 = clone->GetComponent<Curve>();
        ASSERT_NE(math2, nullptr);
        ASSERT_EQ(curve2->PointsCount(), 2);
        EXPECT_EQ(curve2->GetPointsMode(), mode);
        EXPECT_EQ(curve2->Point(1).GetCurve(), curve2);
        EXPECT_EQ(curve2->Point(1).PositionLocal(), Vector3(0, 0, 6));
        EXPECT_FLOAT_EQ(math2->TotalDistance(), 6);
        // The clone's own position plus 6 along z, so the math follows the clone's transform and
        // not the template's.
        EXPECT_EQ(math2->PositionByDistance(6), Vector3(0, -20, 6));

        // The clone's points are its own.
        curve2->Point(1).SetPositionLocal({0, 0, 8});
        EXPECT_FLOAT_EQ(math2->TotalDistance(), 8);
        EXPECT_EQ(tplCurve->Point(1).PositionLocal(), Vector3(0, 0, 6));
        // The template's math must still measure its own points after the clone's have moved.
        EXPECT_FLOAT_EQ(tplMath->TotalDistance(), 6);
    }
}

// A component built on the splitter, as curve meshes are: its step runs on every curve change.
class CountingSplitter final : public CurvePolylineSplitter {
public:
    // The base step runs first, as it does the splitting; the count is the only addition.
    void OnUpdateRequested() override {
        CurvePolylineSplitter::OnUpdateRequested();
        ++updates;
    }
    int updates = 0;
};

TEST_F(CurveTest, TheSplitterFollowsEveryChangeOfTheCurve) {
    auto* splitter = entity->AddComponent<CountingSplitter>();
    // Adding the component runs the step once, even on a curve without points.
    EXPECT_EQ(splitter->updates, 1);
    EXPECT_TRUE(splitter->Positions().empty());
    curve->AddPoint(CurvePoint({0, 0, 0}));
    curve->AddPoint(CurvePoint({2, 0, 0}));
    EXPECT_EQ(splitter->updates, 3);
    EXPECT_EQ(splitter->Positions(), (std::vector<Vector3>{{10, 0, 0}, {12, 0, 0}}));  // straight: one piece

    curve->Point(1).SetControlType(ControlType::BezierSymmetric);
    // Bends both sections of the closed curve: this handle shapes the one from point 0, its mirror
    // (0, 1, 0) the one back to it. A straight section would give a single piece.
    curve->Point(1).SetControlFirstLocal({0, -1, 0});
    curve->SetClosed(true);
    EXPECT_EQ(splitter->updates, 6);
    // One start position, then c_DefaultPartsPerSection more for each of the two sections;
    // neighbouring sections share their joint.
    ASSERT_EQ(splitter->Positions().size(), 1u + 2u * CurvePolylineSplitter::c_DefaultPartsPerSection);
    EXPECT_LT(Vector3::Distance(splitter->Positions().back(), {10, 0, 0}), 1e-5f);

    Engine::Destroy(splitter);
    Frames(1);
    // The curve is closed at this point, so this is a real change and does raise the event.
    curve->SetClosed(false);  // no call into the destroyed splitter
    EXPECT_THROW(entity->AddComponent<CountingSplitter>()->SetPartsPerSection(0), ArgumentException);
}

}  // namespace
}  // namespace Korvan::Curves
