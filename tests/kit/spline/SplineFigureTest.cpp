// Regular polygon figures on the spline: corners, handles, when they rebuild, and the switches
// that SetRadius throws.
#include <gmock/gmock.h>

#include <cmath>

#include "kit/spline/SplineFigure.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Entity;
using Engine::Vector3;

class SplineFigureTest : public Testing::TestWorld {
protected:
    // Built inactive, so the components wake with their fields set, as in a built scene.
    Entity& host = Inactive(*Entity::Create("Figure"));
    // Members are initialised in the order they are declared, so the host is already inactive when
    // this component and the next are added. Moving them above the host would break that.
    Splines::Spline& spline = *host.AddComponent<Splines::Spline>();
    SplineTiling& tiling = *host.AddComponent<SplineTiling>();
    SplineFigure* figure = nullptr;

    // Hands back the entity it was given, so that switching it off fits into a member's
    // initialiser.
    static Entity& Inactive(Entity& e) {
        e.SetActive(false);
        return e;
    }
    // Sets every field while the host is still asleep, then wakes it and runs one frame, after
    // which the figure has been built. Call it once per test, since each call adds another
    // SplineFigure.
    SplineFigure& AddFigure(float radius, int dotCount, bool updateInPlayMode) {
        tiling.Segments = Entity::Create("Segments", &host.GetTransform());
        tiling.MeshRendererSettings.Mesh = std::make_shared<Engine::Mesh>();
        figure = host.AddComponent<SplineFigure>();
        figure->Radius = radius;
        figure->DotCount = dotCount;
        figure->UpdateInPlayMode = updateInPlayMode;
        host.SetActive(true);
        Frames(1);
        return *figure;
    }
};

TEST_F(SplineFigureTest, ATriangleGivesFourNodesRoundTheCircleClosingOnTheFirst) {
    AddFigure(0.5f, 3, false);
    ASSERT_EQ(spline.NodeCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Corner i lies at i times 120 degrees in the xz plane. Corner 1 is therefore at about
        // (-0.25, 0, 0.433) for the radius of 0.5.
        const float a = static_cast<float>(i) * 120.0f * Engine::Mathf::Deg2Rad;
        const Splines::SplineNode& node = spline.Nodes()[static_cast<size_t>(i)];
        EXPECT_NEAR(node.Position.x, 0.5f * std::cos(a), 1e-5f);
        EXPECT_NEAR(node.Position.y, 0.0f, 1e-6f);
        EXPECT_NEAR(node.Position.z, 0.5f * std::sin(a), 1e-5f);
        // A 0.001 handle along the chord from the previous corner to the next.
        const Vector3 handle = node.Direction - node.Position;
        EXPECT_NEAR(handle.Magnitude(), 0.001f, 1e-6f);
        // Nodes 0 and 3 are the same corner, so both have corners 2 and 1 as neighbours. For i = 2
        // the next node is 3, which stands for corner 0.
        const int prev = (i == 0 || i == 3) ? 2 : i - 1, next = (i == 0 || i == 3) ? 1 : i + 1;
        const Vector3 chord = (spline.Nodes()[static_cast<size_t>(next)].Position - spline.Nodes()[static_cast<size_t>(prev)].Position).Normalized();
        EXPECT_NEAR(Vector3::Dot(handle.Normalized(), chord), 1.0f, 1e-4f);
    }
    EXPECT_EQ(spline.Nodes()[3].Position, spline.Nodes()[0].Position);
    EXPECT_EQ(spline.Curves().size(), 3u);
}

using SplineFigureDegenerateTest = SplineFigureTest;
TEST_F(SplineFigureDegenerateTest, TooFewCornersOrNoRadiusLeaveTheSplineUntouched) {
    struct Case {
        float radius;
        int dots;
    };
    // The first case fails on the corner count alone, the other two on the radius alone.
    for (Case c : {Case{0.5f, 2}, Case{0.0f, 5}, Case{-1.0f, 4}}) {
        SCOPED_TRACE(c.dots);
        spline.ClearNodes();
        spline.AddNode({{7, 0, 0}, {8, 0, 0}});
        // The first round adds the figure when the marker node is already there, so the build on
        // waking is covered as well. Later rounds reuse the figure and rebuild it by hand.
        if (!figure) AddFigure(c.radius, c.dots, false);
        figure->Radius = c.radius;
        figure->DotCount = c.dots;
        figure->CreateFigure();
        ASSERT_EQ(spline.NodeCount(), 1);
        EXPECT_EQ(spline.Nodes()[0].Position, (Vector3{7, 0, 0}));
    }
}

TEST_F(SplineFigureTest, RadiusChangesAboveTheLimitRebuildInTheNextFrame) {
    AddFigure(0.5f, 4, true);
    EXPECT_TRUE(tiling.UpdateInPlayMode) << "Init copies the figure's switch to the tiling";
    struct Case {
        float delta;
        bool rebuilds;
    };
    // The two small steps cancel out, so the radius is back at about 0.5 before 0.000011 is added
    // and no case inherits a drift from the one before.
    for (Case c : {Case{0.000009f, false}, Case{-0.000009f, false}, Case{0.000011f, true}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.delta);
        const uint64_t before = spline.CurvesVersion();
        figure->Radius += c.delta;
        Frames(1);
        EXPECT_EQ(spline.CurvesVersion() != before, c.rebuilds);
    }
    // Corner 0 lies at angle zero, so its x is the radius itself, here about 0.700011.
    EXPECT_NEAR(spline.Nodes()[0].Position.x, figure->Radius, 1e-6f);
}

TEST_F(SplineFigureTest, WithoutUpdateInPlayModeARadiusChangeIsNotRebuilt) {
    AddFigure(0.5f, 4, false);
    const uint64_t before = spline.CurvesVersion();
    figure->Radius = 2;
    Frames(2);
    EXPECT_EQ(spline.CurvesVersion(), before);
}

TEST_F(SplineFigureTest, SetRadiusSwitchesUpdatingOnForTheFigureAndItsTiling) {
    AddFigure(0.5f, 3, false);
    EXPECT_TRUE(figure->ValidateUpdateInPlayModeField());
    figure->SetRadius(1.5f);
    EXPECT_TRUE(figure->UpdateInPlayMode);
    EXPECT_TRUE(tiling.UpdateInPlayMode);
    Frames(1);
    EXPECT_NEAR(spline.Nodes()[0].Position.x, 1.5f, 1e-6f);
    // The first frame rebuilds the nodes. The tiling is checked one frame later, when it has had
    // time to see the new list.
    Frames(1);
    EXPECT_EQ(tiling.UsingSegmentMeshes().size(), 1u) << "the tiling rebuilt on the node-list change";

    figure->SetDotCount(6);
    Frames(1);
    EXPECT_EQ(spline.NodeCount(), 4) << "a new count waits for the next rebuild";
    // The radius change brings the waiting corner count along: six corners and the closing node
    // make seven.
    figure->SetRadius(1.0f);
    Frames(1);
    EXPECT_EQ(spline.NodeCount(), 7);
}

}  // namespace
}  // namespace Korvan::SDK
