// The pure dot functions: arcs, circles both ways, cut polygons and rounded segments.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "kit/dots/DotsArc.h"
#include "kit/dots/DotsCircle.h"
#include "kit/dots/DotsPolygon.h"
#include "kit/dots/DotsSegment.h"
#include "platform/engine/Debug.h"

namespace Korvan::Module {
namespace {

using Common::Module::RoundingMode;
using Engine::Vector3;

// Checks the functions that compute dot positions, with no world, clones or frames involved.
// Expected positions come from OnCircle or are written out by hand, and Near compares them within
// a small distance. The shared centre has three different non-zero coordinates, so a dropped or
// swapped offset shows up. Polygon and segment functions return an optional, which the tests check
// before reading most results; arcs and circles return a plain list.
constexpr Vector3 c_Centre{2, 3, 4};
const Vector3 c_Forward = Vector3::Forward();

// Compares by distance rather than per coordinate, with 1e-5 as an exclusive limit, and adds the
// actual distance to the failure text.
MATCHER_P(Near, want, "") {
    *result_listener << "off by " << (arg - want).Magnitude();
    return (arg - want).Magnitude() < 1e-5f;
}

// Reference point for the forward axis: the angle is in degrees and runs from +x toward +y.
// OnCircle(90) is (2, 4, 4) for the centre (2, 3, 4).
Vector3 OnCircle(float degrees, float radius = 1) {
    const float a = degrees * Engine::Mathf::Deg2Rad;
    return c_Centre + Vector3{std::cos(a), std::sin(a), 0} * radius;
}

// Three dots over 30 to 90 degrees are (90 - 30) / (3 - 1) = 30 degrees apart. A single dot has no
// step and sits at the start angle.
TEST(DotsArcTest, BothEndsAreIncluded) {
    EXPECT_THAT(DotsArc::CreateArcDots(c_Centre, 1, 1, 30, 90, c_Forward), ::testing::ElementsAre(Near(OnCircle(30))));
    EXPECT_THAT(DotsArc::CreateArcDots(c_Centre, 1, 3, 30, 90, c_Forward),
                ::testing::ElementsAre(Near(OnCircle(30)), Near(OnCircle(60)), Near(OnCircle(90))));
}

TEST(DotsArcTest, BrokenPreconditionsAreAssertedAndTheWorkGoesOn) {
    // The assertions are provoked on purpose, so they are kept out of the test output and only
    // counted in the log.
    Engine::Debug::SetEchoToStderr(false);
    Engine::Debug::Clear();
    const auto dots = DotsArc::CreateArcDots(c_Centre, 1, 2, 90, 30, c_Forward);  // start after end
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Assert, "startDegrees must not exceed endDegrees"), 1);
    EXPECT_THAT(dots, ::testing::ElementsAre(Near(OnCircle(90)), Near(OnCircle(30))));
    // Cleared again so the assertion from the reversed arc is not counted with the one for zero
    // dots.
    Engine::Debug::Clear();
    EXPECT_TRUE(DotsArc::CreateArcDots(c_Centre, 1, 0, 0, 90, c_Forward).empty());
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Assert), 1);
}

TEST(DotsCircleTest, TheFirstDotIsAtTheInitialAngleAndClockwiseRunsTheOtherWay) {
    const Vector3 x{1, 0, 0}, y{0, 1, 0};
    // A full turn is divided by the number of dots, 360 / 4 = 90 degrees, so unlike an arc the end
    // does not repeat the first dot.
    EXPECT_THAT(DotsCircle::CreateCircleDots(c_Centre, 1, 4, c_Forward, 0, false),
                ::testing::ElementsAre(Near(c_Centre + x), Near(c_Centre + y), Near(c_Centre - x), Near(c_Centre - y)));
    EXPECT_THAT(DotsCircle::CreateCircleDots(c_Centre, 1, 4, c_Forward, 0, true),
                ::testing::ElementsAre(Near(c_Centre + x), Near(c_Centre - y), Near(c_Centre - x), Near(c_Centre + y)));
    // The up axis lays the circle in the XZ plane.
    EXPECT_THAT(DotsCircle::CreateCircleDots({}, 2, 2, Vector3::Up(), 90, false),
                ::testing::ElementsAre(Near(Vector3{0, 0, 2}), Near(Vector3{0, 0, -2})));
}

TEST(DotsPolygonTest, EachSideGivesItsVertexAndItsCuts) {
    const auto dots = DotsPolygon::CreatePolygonDots(c_Centre, 1, 4, 1, c_Forward, 0, false);
    ASSERT_TRUE(dots);
    const Vector3 v[4] = {OnCircle(0), OnCircle(90), OnCircle(180), OnCircle(270)};
    // Each vertex is followed by the cuts of the side it begins; the last cut lies on the side
    // that closes back to the first vertex.
    EXPECT_THAT(*dots, ::testing::ElementsAre(Near(v[0]), Near((v[0] + v[1]) * 0.5f), Near(v[1]), Near((v[1] + v[2]) * 0.5f),
                                              Near(v[2]), Near((v[2] + v[3]) * 0.5f), Near(v[3]), Near((v[3] + v[0]) * 0.5f)));
    const auto thirds = DotsPolygon::CreatePolygonDots(c_Centre, 1, 3, 2, c_Forward, 0, false);
    ASSERT_EQ(thirds->size(), 9u);
    // Two cuts divide a side into thirds. Index 0 is the vertex and index 1 the first cut, so
    // index 2 lies two thirds of the way to the next vertex.
    EXPECT_THAT((*thirds)[2], Near(OnCircle(0) + (OnCircle(120) - OnCircle(0)) * (2.0f / 3.0f)));
}

// One side with two cuts still yields 1 * (2 + 1) = 3 entries, but they are zero vectors and not
// even moved to the centre.
TEST(DotsPolygonTest, OneSideLeavesItsDotsAtTheOrigin) {
    const auto dots = DotsPolygon::CreatePolygonDots(c_Centre, 1, 1, 2, c_Forward, 0, false);
    ASSERT_TRUE(dots);
    EXPECT_THAT(*dots, ::testing::ElementsAre(Vector3::Zero(), Vector3::Zero(), Vector3::Zero()));
}

TEST(DotsSegmentTest, TheRoundingModeDecidesHowManyDotsFit) {
    struct Case {
        RoundingMode mode;
        std::vector<float> xs;
    };
    // 10 / 4 = 2.5 spacings: Round goes to the even 2, Ceiling to 3, Floor to 2. Dots begin one
    // spacing from the start, which itself gets none, and Ceiling may pass the end, as 12 does
    // here.
    for (const Case& c : {Case{RoundingMode::Round, {4, 8}}, Case{RoundingMode::Ceiling, {4, 8, 12}},
                          Case{RoundingMode::Floor, {4, 8}}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const auto dots = DotsSegment::CreateSegmentDots({0, 0, 0}, {10, 0, 0}, 4, c.mode);
        ASSERT_TRUE(dots);
        ASSERT_EQ(dots->size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_THAT((*dots)[i], Near(Vector3{c.xs[i], 0, 0}));
    }
    // 3.5 rounds to 4 (halves to even), 4.5 to 4.
    EXPECT_EQ(DotsSegment::CreateSegmentDots({}, {0, 7, 0}, 2, RoundingMode::Round)->size(), 4u);
    // Rounding halves away from zero would give 5 here, so this case pins the rule down.
    EXPECT_EQ(DotsSegment::CreateSegmentDots({}, {0, 9, 0}, 2, RoundingMode::Round)->size(), 4u);
}

// Each refusal is an empty optional, not an empty list, so callers must test the result before
// using it.
TEST(DotsSegmentTest, NoDotsForNoSpacingAnUnknownModeOrTooShortASegment) {
    EXPECT_FALSE(DotsSegment::CreateSegmentDots({}, {10, 0, 0}, 0, RoundingMode::Round));
    EXPECT_FALSE(DotsSegment::CreateSegmentDots({}, {10, 0, 0}, -1, RoundingMode::Round));
    EXPECT_FALSE(DotsSegment::CreateSegmentDots({}, {10, 0, 0}, 4, static_cast<RoundingMode>(3)));
    // 1.9 / 4 = 0.475 rounds to zero dots, which also counts as no result.
    EXPECT_FALSE(DotsSegment::CreateSegmentDots({}, {1.9f, 0, 0}, 4, RoundingMode::Round));
    // The spacing is positive, but 10 / 1e-9 asks for about ten billion dots, more than a 32-bit
    // count can hold.
    EXPECT_FALSE(DotsSegment::CreateSegmentDots({}, {10, 0, 0}, 1e-9f, RoundingMode::Round)) << "beyond the dot limit";
}

}  // namespace
}  // namespace Korvan::Module
