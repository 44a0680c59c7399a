// Arc-length accuracy against a fine numerical integration, sections, and lazy rebuilding.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/curve/CurveMath.h"
#include "platform/engine/Exception.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Curves {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Reference arc-length parameterisation: the sections are sampled with a very fine chord polyline
// in double precision (independent of the table code under test).
struct ReferenceCurve {
    // One Bezier section: p0 and p3 are its ends, p1 and p2 the absolute positions of its handles.
    struct Cubic {
        Vector3 p0, p1, p2, p3;
    };
    std::vector<Cubic> sections;
    std::vector<double> distance;   // cumulative, per sample
    std::vector<Vector3> position;  // per sample

    // Weighs the four points with the cubic Bernstein polynomials. At t = 0.5 the weights are 1/8,
    // 3/8, 3/8 and 1/8.
    static Vector3 Eval(const Cubic& c, double t) {
        double u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
        auto comp = [&](int i) { return static_cast<float>(a * c.p0[i] + b * c.p1[i] + d * c.p2[i] + e * c.p3[i]); };
        return {comp(0), comp(1), comp(2)};
    }
    // Walks the sections in order and adds up chord lengths, filling both lists in step. At least
    // one section must be present. The start is stored once and each section then adds its samples
    // from k = 1, so a joint is not stored twice: two sections at the default count give 200001
    // entries.
    void Sample(int perSection = 100000) {
        distance = {0};
        position = {Eval(sections.front(), 0)};
        double total = 0;
        for (const Cubic& c : sections) {
            double px = c.p0.x, py = c.p0.y, pz = c.p0.z;
            for (int k = 1; k <= perSection; ++k) {
                double t = static_cast<double>(k) / perSection, u = 1 - t;
                double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
                // Worked out here in double instead of through Eval, which rounds to float.
                // Neighbouring samples are so close that rounded coordinates would spoil the chord
                // lengths, and the error would add up over the sum.
                double x = a * c.p0.x + b * c.p1.x + d * c.p2.x + e * c.p3.x;
                double y = a * c.p0.y + b * c.p1.y + d * c.p2.y + e * c.p3.y;
                double z = a * c.p0.z + b * c.p1.z + d * c.p2.z + e * c.p3.z;
                total += std::sqrt((x - px) * (x - px) + (y - py) * (y - py) + (z - pz) * (z - pz));
                distance.push_back(total);
                position.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
                px = x, py = y, pz = z;
            }
        }
    }
    // Valid only after Sample has filled the list.
    double Total() const { return distance.back(); }
    // Finds the first sample at or beyond s and interpolates from the one before it. With
    // distances 0, 3 and 7, s = 4 picks the last sample and goes 1/4 of the way from the second to
    // it. Values outside the range give the first or the last position.
    Vector3 At(double s) const {
        size_t hi = static_cast<size_t>(std::lower_bound(distance.begin(), distance.end(), s) - distance.begin());
        if (hi == 0) return position.front();
        if (hi >= distance.size()) return position.back();
        double span = distance[hi] - distance[hi - 1];
        float f = span > 0 ? static_cast<float>((s - distance[hi - 1]) / span) : 0.0f;
        return Vector3::LerpUnclamped(position[hi - 1], position[hi], f);
    }
};

// One curve with the placement of its entity. The name becomes part of the test's name, so it must
// be unique and made of characters GoogleTest accepts there.
struct AccuracyCase {
    std::string name;
    std::vector<CurvePoint> points;  // curve-local
    Vector3 position;                // curve entity placement
    Vector3 euler;
    float scale;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << c.name; }

constexpr float c_Kappa = 0.5522847498f;  // handle length of a cubic quarter circle, per unit radius

// Handles are offsets from their own point, not positions. The quarter circle starts at (10, 0, 0)
// with a handle of about 5.52 along y; its length is close to 15.71.
std::vector<AccuracyCase> AccuracyCases() {
    const float r = 10;
    return {
        {"StraightLine",
         {CurvePoint({0, 0, 0}), CurvePoint({30, 5, -12})},
         {}, {}, 1},
        {"QuarterCircle",
         {CurvePoint({r, 0, 0}, ControlType::BezierIndependent, {}, {0, c_Kappa * r, 0}),
          CurvePoint({0, r, 0}, ControlType::BezierIndependent, {c_Kappa * r, 0, 0}, {})},
         {}, {}, 1},
        {"SCurve",
         {CurvePoint({0, 0, 0}, ControlType::BezierIndependent, {}, {6, 0, 0}),
          CurvePoint({6, 6, 0}, ControlType::BezierSymmetric, {-2, -4, 0}),
          CurvePoint({12, 12, 3}, ControlType::BezierIndependent, {-6, 0, 0}, {})},
         {}, {}, 1},
        // The same S, with its entity moved, turned and scaled: world-space distances.
        {"SCurvePlacedInWorld",
         {CurvePoint({0, 0, 0}, ControlType::BezierIndependent, {}, {6, 0, 0}),
          CurvePoint({6, 6, 0}, ControlType::BezierSymmetric, {-2, -4, 0}),
          CurvePoint({12, 12, 3}, ControlType::BezierIndependent, {-6, 0, 0}, {})},
         {4, -3, 7}, {10, 35, -20}, 1.5f},
    };
}

// Runs the same comparison for each curve in the table, with a test world around it.
class CurveMathAccuracy : public Testing::TestWorld, public ::testing::WithParamInterface<AccuracyCase> {};

TEST_P(CurveMathAccuracy, PositionAtDistanceFollowsTheTrueArcLength) {
    const AccuracyCase& c = GetParam();
    Engine::Entity* e = Engine::Entity::Create("Curve");
    // The placement matters because distances are measured in world space here: a scale of 1.5
    // makes the curve 1.5 times as long.
    e->GetTransform().SetPosition(c.position);
    e->GetTransform().SetRotation(Quaternion::Euler(c.euler));
    e->GetTransform().SetLocalScale(Vector3::One() * c.scale);
    CurveMath* math = CurveMath::Require(*e);
    Curve* curve = math->GetCurve();
    for (const CurvePoint& p : c.points) curve->AddPoint(p);

    ReferenceCurve ref;
    for (int i = 0; i + 1 < curve->PointsCount(); ++i) {
        const CurvePoint& a = curve->Point(i);
        const CurvePoint& b = curve->Point(i + 1);
        // A point without handles uses its own position as the handle. With both handles on their
        // end points the cubic is a straight line, though not run through at even speed.
        auto out = a.GetControlType() == ControlType::None ? a.PositionWorld() : a.ControlSecondWorld();
        auto in = b.GetControlType() == ControlType::None ? b.PositionWorld() : b.ControlFirstWorld();
        ref.sections.push_back({a.PositionWorld(), out, in, b.PositionWorld()});
    }
    ref.Sample();

    EXPECT_NEAR(math->TotalDistance(), ref.Total(), 1e-3);
    double worst = 0;
    // Compares 201 evenly spaced distances, both ends included, and keeps only the largest
    // deviation.
    for (int k = 0; k <= 200; ++k) {
        double s = ref.Total() * k / 200.0;
        Vector3 got = math->PositionByDistance(static_cast<float>(s));
        worst = std::max(worst, static_cast<double>(Vector3::Distance(got, ref.At(s))));
    }
    EXPECT_LT(worst, 1e-3) << c.name;

    // The tangent is the unit direction of travel: a small step along it lands on the curve ahead.
    for (double s : {0.0, ref.Total() * 0.37, ref.Total() * 0.5, ref.Total()}) {
        Vector3 tangent = math->TangentByDistance(static_cast<float>(s));
        EXPECT_NEAR(tangent.Magnitude(), 1.0f, 1e-5);
        // The step shrinks near the end so that it does not pass it. At the very end nothing lies
        // ahead, so only the tangent's length is checked there.
        double h = std::min(0.01, ref.Total() - s);
        if (h <= 0) continue;
        Vector3 ahead = ref.At(s + h) - ref.At(s);
        // A dot product of 0.9999 between unit vectors allows an angle of about 0.8 degrees.
        EXPECT_GT(Vector3::Dot(ahead.Normalized(), tangent), 0.9999f) << c.name << " at " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(StandardCurves, CurveMathAccuracy, ::testing::ValuesIn(AccuracyCases()),
                         [](const auto& info) { return info.param.name; });

class CurveMathTest : public Testing::TestWorld {
protected:
    // Builds a curve from points without handles, so the sections are straight and their lengths
    // can be worked out by hand.
    CurveMath* MakeMath(std::vector<Vector3> points, bool closed = false) {
        Engine::Entity* e = Engine::Entity::Create("Curve");
        CurveMath* math = CurveMath::Require(*e);
        for (Vector3 p : points) math->GetCurve()->AddPoint(CurvePoint(p));
        math->GetCurve()->SetClosed(closed);
        return math;
    }
};

TEST_F(CurveMathTest, SectionsOfOpenAndClosedCurves) {
    CurveMath* math = MakeMath({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    ASSERT_EQ(math->SectionCount(), 2);
    EXPECT_FLOAT_EQ(math->SectionDistanceToStart(0), 0);
    EXPECT_FLOAT_EQ(math->SectionLength(0), 3);
    EXPECT_FLOAT_EQ(math->SectionDistanceToStart(1), 3);
    EXPECT_FLOAT_EQ(math->SectionLength(1), 4);
    EXPECT_FLOAT_EQ(math->TotalDistance(), 7);

    // Closing the curve adds the third side of a 3-4-5 triangle, so the total grows from 7 to 12.
    // The next query must already see it, without an explicit rebuild.
    math->GetCurve()->SetClosed(true);
    ASSERT_EQ(math->SectionCount(), 3);
    EXPECT_FLOAT_EQ(math->SectionDistanceToStart(2), 7);
    EXPECT_FLOAT_EQ(math->SectionLength(2), 5);
    EXPECT_FLOAT_EQ(math->TotalDistance(), 12);
    // The closing section runs back to the first point.
    Vector3 p = math->PositionByDistance(9.5f);
    EXPECT_NEAR(p.x, 1.5f, 1e-5);
    EXPECT_NEAR(p.y, 2.0f, 1e-5);

    // Valid sections are now 0 to 2. Unlike distances, section indices are not clamped.
    EXPECT_THROW(math->SectionLength(3), ArgumentException);
    EXPECT_THROW(math->SectionDistanceToStart(-1), ArgumentException);
}

TEST_F(CurveMathTest, DistancesOutsideTheCurveAreClamped) {
    CurveMath* math = MakeMath({{0, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(math->PositionByDistance(-1), Vector3(0, 0, 0));
    EXPECT_EQ(math->PositionByDistance(5), Vector3(2, 0, 0));
    // NaN, which no ordinary comparison would clamp, is treated as the start of the curve.
    EXPECT_EQ(math->PositionByDistance(std::nanf("")), Vector3(0, 0, 0));
}

TEST_F(CurveMathTest, CurvesWithoutSections) {
    CurveMath* math = MakeMath({});
    math->GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(math->SectionCount(), 0);
    EXPECT_EQ(math->TotalDistance(), 0);
    // With no points the entity's own position stands in, and the tangent is zero because there is
    // no direction.
    EXPECT_EQ(math->PositionByDistance(1), Vector3(1, 2, 3));
    EXPECT_EQ(math->TangentByDistance(1), Vector3::Zero());

    math->GetCurve()->AddPoint(CurvePoint({1, 0, 0}));
    // Closing a single point makes no section from the point to itself. The position is then that
    // point in world space: (1, 0, 0) + (1, 2, 3) = (2, 2, 3).
    math->GetCurve()->SetClosed(true);
    EXPECT_EQ(math->SectionCount(), 0);
    EXPECT_EQ(math->PositionByDistance(0), Vector3(2, 2, 3));
}

TEST_F(CurveMathTest, RebuildsWhenPointsSettingsOrPlacementChange) {
    Engine::Entity* parent = Engine::Entity::Create("Parent");
    CurveMath* math = MakeMath({{0, 0, 0}, {2, 0, 0}});
    math->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_FLOAT_EQ(math->TotalDistance(), 2);

    // The point is edited through its reference and not through the maths, which must still notice
    // that its stored lengths are out of date.
    math->GetCurve()->Point(1).SetPositionLocal({4, 0, 0});
    EXPECT_FLOAT_EQ(math->TotalDistance(), 4);

    math->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_FLOAT_EQ(math->TotalDistance(), 8);

    // Moving the parent changes no length and not even the curve's own local transform, yet the
    // world positions must follow.
    parent->GetTransform().SetPosition({0, 10, 0});
    EXPECT_EQ(math->PositionByDistance(8), Vector3(8, 10, 0));

    // Local space ignores the placement.
    math->SetUseLocal(true);
    EXPECT_FLOAT_EQ(math->TotalDistance(), 4);
    EXPECT_EQ(math->PositionByDistance(4), Vector3(4, 0, 0));
    // The conversion still applies the placement in local mode: 4 times the scale of 2 is 8, and
    // the parent adds 10 in height.
    EXPECT_EQ(math->ToWorldPosition({4, 0, 0}), Vector3(8, 10, 0));
}

TEST_F(CurveMathTest, PrecisionIsConfigurableAndChecked) {
    CurveMath* math = MakeMath({});
    Curve* curve = math->GetCurve();
    // Handles of very different length, 9 and 1, make the speed along the section uneven, so an
    // even spread of the parameter over the distance would miss the expected positions.
    curve->AddPoint(CurvePoint({0, 0, 0}, ControlType::BezierIndependent, {}, {9, 0, 0}));
    curve->AddPoint(CurvePoint({3, 6, 0}, ControlType::BezierIndependent, {-1, 0, 0}));
    std::vector<Vector3> fine;
    // Taken at the default precision first, as the reference for the coarse setting.
    for (int k = 0; k <= 10; ++k) fine.push_back(math->PositionByDistance(math->TotalDistance() * k / 10.0f));
    // One row per section still answers exactly: the row is refined, not interpolated.
    math->SetSectionParts(1);
    for (int k = 0; k <= 10; ++k)
        EXPECT_LT(Vector3::Distance(math->PositionByDistance(math->TotalDistance() * k / 10.0f), fine[k]), 1e-3f) << k;
    EXPECT_THROW(math->SetSectionParts(0), ArgumentException);
    EXPECT_THROW(math->SetSectionParts(CurveMath::c_MaxSectionParts + 1), ArgumentException);
    // A refused value leaves the earlier setting in place.
    EXPECT_EQ(math->SectionParts(), 1);
}

TEST_F(CurveMathTest, HostsRoutinesUntilItsEntityGoes) {
    CurveMath* math = MakeMath({{0, 0, 0}, {1, 0, 0}});
    int steps = 0;
    // The counter is taken by reference, so the variable must outlive the routine.
    auto counter = [](int& n) -> Engine::Routine {
        while (true) {
            ++n;
            co_await Engine::NextFrame{};
        }
    };
    math->StartRoutine(counter(steps));
    Frames(2);
    // The routine runs up to its first wait as soon as it is started, which counts 1; two frames
    // add 2.
    EXPECT_EQ(steps, 3);
    Engine::Destroy(&math->GetEntity());
    Frames(1);
    // Read only after the frame in which the entity goes, so the test does not depend on whether
    // the routine still runs once in that frame.
    const int atDestruction = steps;
    Frames(3);
    EXPECT_EQ(steps, atDestruction);
}

}  // namespace
}  // namespace Korvan::Curves
