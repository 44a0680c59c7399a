// Geometry and probability math: level chances, weighted picks, distinct draws, sequences, primes,
// roots, circles, trapezoids, parabolas and rotations.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/World.h"
#include "essential/LevelManager.h"
#include "kit/math/Circle.h"
#include "kit/math/CommonEquation.h"
#include "kit/math/CommonRandom.h"
#include "kit/math/Equation.h"
#include "kit/math/IsoscelesTrapezoid.h"
#include "kit/math/LevelProbabilityValidationRule.h"
#include "kit/math/Numeric.h"
#include "kit/math/Random.h"
#include "kit/math/RelativePosition.h"
#include "kit/math/Vector.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "tests/support/TestWorld.h"

namespace Korvan {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class LevelChanceTest : public Testing::TestWorld {
protected:
    // Creates the manager on first use, so a test that has not yet called this runs without any
    // LevelManager. Later calls only move the index of the same manager.
    void SetLevel(int index) {
        if (!manager) manager = World().CreateEntity("LevelManager")->AddComponent<Essential::LevelManager>();
        manager->SetLevelIndex(index);
    }
    Essential::LevelManager* manager = nullptr;
};

TEST_F(LevelChanceTest, TheGamesRulesGiveTheirRowsPerLevel) {
    struct Row {
        int level, chance;
    };
    // The arguments are first level, level step, first chance, last chance and chance step. Here
    // they give the rows 5:40, 7:50, 9:60 and 11:70, hence four.
    const SDK::LevelProbabilityValidationRule rotation(5, 2, 40, 70, 10);
    ASSERT_EQ(rotation.Args().size(), 4u);
    // A level uses the last row that starts at or below it, so 10 falls in row 9 and gets 60.
    // Levels past the end keep the last row, and level 2, below the first row, gets the last row
    // too.
    for (Row r : {Row{5, 40}, Row{6, 40}, Row{7, 50}, Row{10, 60}, Row{11, 70}, Row{40, 70}, Row{2, 70}})
        EXPECT_EQ(rotation.RowFor(r.level).TrueProbability, r.chance) << "rotation, level " << r.level;
    // Rows run 7:20, 9:30, 11:40, 13:50, 15:60, 17:70 and 19:80, so level 14 still has the 50 of
    // row 13.
    const SDK::LevelProbabilityValidationRule bomb(7, 2, 20, 80, 10);
    ASSERT_EQ(bomb.Args().size(), 7u);
    for (Row r : {Row{7, 20}, Row{8, 20}, Row{9, 30}, Row{14, 50}, Row{18, 70}, Row{19, 80}, Row{99, 80}})
        EXPECT_EQ(bomb.RowFor(r.level).TrueProbability, r.chance) << "bomb, level " << r.level;

    EXPECT_TRUE(SDK::LevelProbabilityValidationRule(0, 1, 10, 35, 10).Args().empty());  // 25 is not 10s
    // Equal first and last chances need no step, so a zero step gives one row. When they differ, a
    // zero step can never reach the end and the table stays empty.
    EXPECT_EQ(SDK::LevelProbabilityValidationRule(3, 1, 50, 50, 0).Args().size(), 1u);
    EXPECT_TRUE(SDK::LevelProbabilityValidationRule(3, 1, 50, 60, 0).Args().empty());
    // A negative step counts down: 80, 50, 20.
    EXPECT_EQ(SDK::LevelProbabilityValidationRule(0, 1, 80, 20, -30).Args().size(), 3u);
}

TEST_F(LevelChanceTest, ValidateAnswersWithTheCurrentLevelsChance) {
    // Chances of 100 and 0 make the random outcome certain, so the counts below can be compared
    // exactly.
    SDK::LevelProbabilityValidationRule rule({{0, 100}, {5, 0}});
    // Must run before the first SetLevel, since that call creates the manager whose absence is
    // tested here.
    EXPECT_THROW(rule.Validate(), NullReferenceException);  // no LevelManager yet
    int validAtLevel3 = 0, validAtLevel7 = 0, validBelowFirst = 0;
    for (int i = 0; i < 50; ++i) {
        SetLevel(3);
        validAtLevel3 += rule.Validate().IsValid();
        SetLevel(7);
        validAtLevel7 += rule.Validate().IsValid();
        SetLevel(-1);  // below the first row: the last row
        validBelowFirst += rule.Validate().IsValid();
    }
    EXPECT_EQ(validAtLevel3, 50);
    EXPECT_EQ(validAtLevel7, 0);
    EXPECT_EQ(validBelowFirst, 0);
    // The level is still -1 here, so this result is invalid, and its error text is empty all the
    // same.
    EXPECT_EQ(rule.Validate().ErrorContent(), "");
    // An empty table can be constructed; the error comes only when a row is looked up.
    EXPECT_THROW(SDK::LevelProbabilityValidationRule(std::vector<SDK::LevelProbabilityValidationArgs>{}).Validate(),
                 std::out_of_range);
}

TEST_F(LevelChanceTest, WeightedPicksFollowTheirChances) {
    using Module::Random;
    int trues = 0, falses = 0;
    for (int i = 0; i < 200; ++i) {
        trues += Random::RandomByProbability<bool>({true, false}, {100, 0});
        // Counts the false results by negating them, so a full score means that the entry with
        // chance 0 was never picked.
        falses += !Random::RandomByProbability<bool>({true, false}, {0, 100});
    }
    EXPECT_EQ(trues, 200);
    EXPECT_EQ(falses, 200);
    // Chances adding up to 30: draws above 30 give the default.
    std::map<int, int> seen;
    // The default int, 0, stands for no pick. Of 2000 draws about 70% should miss, which is 1400,
    // and 10% should give 1, which is 200. The tolerances are more than five standard deviations
    // wide, so chance alone hardly ever fails the test.
    for (int i = 0; i < 2000; ++i) ++seen[Random::RandomByProbability<int>({1, 2}, {10, 20})];
    EXPECT_NEAR(seen[0], 1400, 150);
    EXPECT_NEAR(seen[1], 200, 80);
    EXPECT_EQ(Random::RandomByProbability<int>({1, 2}, {100}), 0);  // lengths differ
    EXPECT_EQ(Random::RandomByProbability<int>(nullptr, nullptr), 0);

    // Starts with a leftover value to show that a failed pick clears the key instead of leaving it
    // alone.
    std::string key = "stale";
    const std::vector<std::pair<std::string, int>> ninety{{"a", 40}, {"b", 50}};
    // Chances adding up to 90 are refused outright here, whereas the overload above still draws
    // from a short total.
    EXPECT_FALSE(Random::RandomByProbability(&ninety, key));
    EXPECT_EQ(key, "");
    // Entries with zero or negative chance are not picked, and the -5 does not make the call fail:
    // b holds the whole 100.
    const std::vector<std::pair<std::string, int>> sure{{"a", 0}, {"b", 100}, {"c", -5}};
    EXPECT_TRUE(Random::RandomByProbability(&sure, key));
    EXPECT_EQ(key, "b");
    // The cast gives the null pointer a type, since a bare nullptr would leave the template
    // nothing to deduce from.
    EXPECT_FALSE(Random::RandomByProbability(static_cast<decltype(&sure)>(nullptr), key));
}

TEST_F(LevelChanceTest, RangeDrawsDistinctIntegersOrNone) {
    using Module::Random;
    // The upper bound is excluded, so 0 to 5 holds five integers and five distinct draws must take
    // them all. With the last argument true they come in ascending order.
    EXPECT_EQ(Random::Range(0, 5, 5, true), (std::vector<int>{0, 1, 2, 3, 4}));
    // Requests that cannot be met give nullopt, not a shorter list: six distinct values out of
    // five, or one out of an empty range. A count of zero is treated the same way.
    EXPECT_EQ(Random::Range(0, 5, 6, true), std::nullopt);
    EXPECT_EQ(Random::Range(5, 5, 1, true), std::nullopt);
    EXPECT_EQ(Random::Range(0, 5, 0, true), std::nullopt);
    auto one = Random::Range(3, 4, 1, false);
    EXPECT_EQ(one, std::vector<int>{3});
    auto many = Random::Range(-50, 50, 40, false).value();
    // A set drops repeats, so a size of 40 proves that all the draws differ.
    EXPECT_EQ(std::set<int>(many.begin(), many.end()).size(), 40u);
    for (int v : many) EXPECT_TRUE(v >= -50 && v < 50);
}

TEST_F(LevelChanceTest, PointsOnCirclesAndInsideRectanglesAndTrapezoids) {
    using Module::Circle;
    const Vector3 c{1, 2, 3};
    struct Row {
        Vector3 axis;
        Vector3 expected;
    };
    // An axis counts as forward, up or right when it lies within 1e-5 of it (squared 1e-10).
    for (Row r : {Row{{0, 0, 1}, {1, 4, 3}}, Row{{0, 1, 0}, {1, 2, 5}}, Row{{1, 0, 0}, {1, 2, 5}}, Row{{0, 0, 2}, c},
                  Row{{0, 0, 1.000001f}, {1, 4, 3}}, Row{{2e-6f, 1, 0}, {1, 2, 5}}, Row{{1, 0, -3e-6f}, {1, 2, 5}},
                  Row{{0, 0, 1.0001f}, c}, Row{{0, 2e-5f, 1}, c}}) {
        // At 90 degrees and radius 2 the point lies 2 up in y for the forward axis, and 2 along z
        // for both the up and the right axis. An axis that matches none of the three, such as a
        // forward of length 2, gives the centre back.
        const Vector3 p = Circle::GetPoint(c, 2, 90, r.axis);
        EXPECT_NEAR(Vector3::Distance(p, r.expected), 0, 1e-5f) << r.axis;
    }
    EXPECT_EQ(Circle::GetPoint(c, 0, 90, Vector3::Forward()), c);
    // Equal start and end angles leave no arc to draw from, so the centre is returned even though
    // the radius is 2.
    EXPECT_EQ(Module::Random::GetPointOnCircle(c, 2, Vector3::Forward(), 30, 30), c);
    EXPECT_NEAR(Vector3::Distance(Module::Random::GetPointOnCircle(c, 2, Vector3::Forward(), 0, 360), c), 2, 1e-5f);
    // The corners are upper left and lower right, so y runs downwards from the first argument to
    // the second.
    const Vector2 inRect = Module::Random::GetPointInsideRect({-1, 4}, {3, 2});
    EXPECT_TRUE(inRect.x >= -1 && inRect.x <= 3 && inRect.y >= 2 && inRect.y <= 4);

    using Module::IsoscelesTrapezoid;
    // The top is 4 wide, the bottom 6 and the height 2, so each leg moves outwards by 0.5 for
    // every unit down. At y = 0 that gives -2.5 to 2.5.
    const Vector3 tl{-2, 1, 0}, tr{2, 1, 0}, br{3, -1, 0}, bl{-3, -1, 0};
    struct Bound {
        float y, xMin, xMax;
    };
    for (Bound b : {Bound{1, -2, 2}, Bound{0, -2.5f, 2.5f}, Bound{-1, -3, 3}}) {
        // 9 lies outside the shape, so a bound that was not written would show.
        float xMin = 9, xMax = 9;
        EXPECT_TRUE(IsoscelesTrapezoid::GetMinMaxAlongLeg(tl, tr, br, bl, b.y, xMin, xMax));
        EXPECT_FLOAT_EQ(xMin, b.xMin) << b.y;
        EXPECT_FLOAT_EQ(xMax, b.xMax) << b.y;
    }
    // No assertion has been logged so far, which lets the count at the end be pinned on the two
    // bad calls alone.
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Assert), 0);
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = IsoscelesTrapezoid::GetPoint(tl, tr, br, bl);
        float xMin = 0, xMax = 0;
        // The bounds are taken at the point's own height, because the allowed x range changes with
        // y.
        IsoscelesTrapezoid::GetMinMaxAlongLeg(tl, tr, br, bl, p.y, xMin, xMax);
        ASSERT_TRUE(p.y >= -1 && p.y <= 1 && p.x >= xMin && p.x <= xMax) << p;
    }
    float xMin = 0, xMax = 0;
    IsoscelesTrapezoid::GetMinMaxAlongLeg(tl, tr, br, bl, 2, xMin, xMax);  // above the top: asserted, goes on
    // The left leg is carried on past the corner: from -2 at y = 1 it moves 0.5 inwards to -1.5 at
    // y = 2.
    EXPECT_FLOAT_EQ(xMin, -1.5f);
    IsoscelesTrapezoid::GetMinMaxAlongLeg(tr, tl, br, bl, 0, xMin, xMax);  // corners swapped
    // The count is cumulative: one assertion for the height out of range and one for the swapped
    // corners.
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Assert), 2);
}

TEST(NumericTest, PrimesUpToMaxMatchASieve) {
    using Common::Module::Numeric;
    // Below 2 there are no primes, and the result is nullopt, not an empty list.
    EXPECT_EQ(Numeric::GetPrimeNumbers(1), std::nullopt);
    EXPECT_EQ(Numeric::GetPrimeNumbers(2), std::vector<int32_t>{2});
    EXPECT_EQ(Numeric::GetPrimeNumbers(4), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Numeric::GetPrimeNumbers(30), (std::vector<int32_t>{2, 3, 5, 7, 11, 13, 17, 19, 23, 29}));
    std::vector<bool> composite(3001, false);
    // Stopping at the square root is enough, since a composite up to 3000 has a prime factor whose
    // square is at most 3000. Marking starts at p * p because smaller multiples have a smaller
    // prime factor and are already marked.
    for (int p = 2; p * p <= 3000; ++p)
        if (!composite[static_cast<size_t>(p)])
            for (int m = p * p; m <= 3000; m += p) composite[static_cast<size_t>(m)] = true;
    // The odd stride of 37 makes the limits alternate between even and odd, so both kinds of upper
    // bound are tried.
    for (int max = 2; max <= 3000; max += 37) {
        std::vector<int32_t> expected;
        for (int n = 2; n <= max; ++n)
            if (!composite[static_cast<size_t>(n)]) expected.push_back(n);
        EXPECT_EQ(Numeric::GetPrimeNumbers(max), expected) << max;
    }
}

TEST(NumericTest, ProgressionsAndFigurateNumbers) {
    using Common::Module::Numeric;
    int32_t d = -1;
    // Four terms from 1 that add up to 20: the difference is (20 - 4) * 2 / 12, cut to 2 by
    // integer division. The last term takes up what is left, 20 - (1 + 3 + 5) = 11, so the sum is
    // exact and only the final step is uneven.
    EXPECT_EQ(Numeric::GetRoughlyArithmeticProgression(4, 1, 20, d), (std::vector<int32_t>{1, 3, 5, 11}));
    EXPECT_EQ(d, 2);
    // A single term is the start value whatever the sum asked for, and the difference is set to 0.
    EXPECT_EQ(Numeric::GetRoughlyArithmeticProgression(1, 7, 100, d), std::vector<int32_t>{7});
    EXPECT_EQ(d, 0);
    EXPECT_EQ(Numeric::GetRoughlyArithmeticProgression(0, 7, 100, d), std::nullopt);
    auto down = Numeric::GetRoughlyArithmeticProgression(3, 10, 12, d).value();  // (12 - 30) * 2 / 6 = -6
    EXPECT_EQ(d, -6);
    EXPECT_EQ(down, (std::vector<int32_t>{10, 4, -2}));
    // The fifth term, counted from one: 2 + 4 * 3 = 14. The geometric one below counts the same
    // way, 3 * 2^3 = 24.
    EXPECT_EQ(Numeric::GetArithmeticProgression(5, 2, 3), 14);
    EXPECT_EQ(Numeric::GetGeometricProgression(4, 3, 2), 24);
    EXPECT_EQ(Numeric::GetGeometricProgression(4, 0, 2), 0);
    // A zero ratio gives 0 even for the first term, although the start value is 5.
    EXPECT_EQ(Numeric::GetGeometricProgression(1, 5, 0), 0);
    EXPECT_EQ(Numeric::GetSquareNumbers(12), 144);
    // Negative input is answered with -1 here and in GetTermial below, so callers have to check
    // for it before using the result.
    EXPECT_EQ(Numeric::GetSquareNumbers(-1), -1);
    EXPECT_EQ(Numeric::GetTriangularNumber(4), 10);
    EXPECT_EQ(Numeric::GetTermial(-3), -1);
}

TEST(EquationTest, QuadraticRoots) {
    using Common::Module::Equation;
    struct Row {
        double a, b, c;
        std::optional<std::vector<double>> roots;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The root with the minus sign before the square root comes first, then divided by 2a. For 1,
    // -3, 2 that gives 1 before 2, but a negative a turns the order round: -1, 0, 4 gives (0 - 4)
    // / -2 = 2 before -2.
    for (const Row& r : std::vector<Row>{{1, -3, 2, std::vector<double>{1, 2}},
                                         {1, 2, 1, std::vector<double>{-1}},
                                         {0, 0, 5, std::nullopt},
                                         {0, 2, 4, std::vector<double>{-2}},
                                         {1, 0, 1, std::nullopt},
                                         {-1, 0, 4, std::vector<double>{2, -2}},
                                         {nan, 1, 1, std::nullopt}}) {
        // Compared without a tolerance, which works because the square roots and quotients of
        // these rows are exact in binary. A zero discriminant gives one root, not the same one
        // twice, and a zero a falls back to the linear equation.
        EXPECT_EQ(Equation::SolveQuadraticEquation(r.a, r.b, r.c), r.roots) << r.a << " " << r.b << " " << r.c;
    }
    EXPECT_EQ(Equation::SolveQuadraticEquation(1.0f, -3.0f, 2.0f), (std::vector<float>{1, 2}));
    EXPECT_EQ(Equation::SolveQuadraticEquation(0.0f, 0.0f, 1.0f), std::nullopt);
}

TEST(EquationTest, ParabolaThroughThreePoints) {
    const Module::QuadraticEquation up({0, 0}, {1, 1}, {2, 4});
    EXPECT_FLOAT_EQ(up.A(), 1);
    EXPECT_FLOAT_EQ(up.B(), 0);
    EXPECT_FLOAT_EQ(up.C(), 0);
    EXPECT_EQ(up.Direction(), Module::OpenDirection::Up);
    EXPECT_FLOAT_EQ(up.GetPoint(3), 9);
    // The points fit y = 2 - 2x^2, so x = 0.5 gives 2 - 0.5 = 1.5.
    const Module::QuadraticEquation down({-1, 0}, {0, 2}, {1, 0});
    EXPECT_EQ(down.Direction(), Module::OpenDirection::Down);
    EXPECT_FLOAT_EQ(down.GetPoint(0.5f), 1.5f);
    // Three points on one line leave no square term, so the curve opens neither way.
    const Module::QuadraticEquation line({0, 0}, {1, 1}, {2, 2});
    EXPECT_EQ(line.Direction(), Module::OpenDirection::None);
    // Two points share x = 1 with different y, which no function of x can pass through. The
    // constructor does not throw; the direction None is what tells the caller.
    const Module::QuadraticEquation repeated({1, 0}, {1, 1}, {2, 4});
    EXPECT_EQ(repeated.Direction(), Module::OpenDirection::None);
    EXPECT_EQ(repeated.A() + repeated.B() + repeated.C(), 0);
}

TEST(VectorTest, SignedAnglesRotationsAndSigns) {
    Engine::World world;
    using Module::Vector;
    // The sign follows the turn in the x-y plane: counter-clockwise is positive, so swapping the
    // arguments flips it.
    EXPECT_NEAR(Vector::AngleOfDirection({1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
    EXPECT_NEAR(Vector::AngleOfDirection({0, 1, 0}, {1, 0, 0}), -90, 1e-4f);
    EXPECT_NEAR(Vector::AngleOfDirection({1, 0, 0}, {-1, 0, 0}), 180, 1e-4f);  // zero product: positive
    const Vector3 turned = Vector::Rotate(Vector3{1, 0, 0}, 90);
    EXPECT_NEAR(Vector3::Distance(turned, {0, 1, 0}), 0, 1e-5f);
    Vector3 axis;
    // Angle and axis go into a quaternion and must come back out, the axis through the reference
    // parameter.
    EXPECT_NEAR(Vector::QuaternionToAngle(Vector::AngleToQuaternion(60, Vector3::Up()), axis), 60, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(axis, Vector3::Up()), 0, 1e-4f);
    EXPECT_NEAR(Vector::AngleToEuler(30, Vector3::Up()).y, 30, 1e-3f);
    // The cast selects the Transform overload; a null transform is accepted and ignored.
    Vector::Rotate(static_cast<Engine::Transform*>(nullptr), 10);  // nothing

    // Radii 1 and 1 at distance 2 just meet, and the boundary counts as touching; at 2.01 there is
    // a gap.
    EXPECT_TRUE(Common::Module::RelativePosition::CheckCircleTouch(0, 0, 1, 2, 0, 1));
    EXPECT_FALSE(Common::Module::RelativePosition::CheckCircleTouch(0, 0, 1, 2.01f, 0, 1));

    std::set<int> signs;
    // With even odds, 100 draws practically cannot miss one of the signs, and a 0 would show up as
    // a third element.
    for (int i = 0; i < 100; ++i) signs.insert(Common::Module::Random::Sign());
    EXPECT_EQ(signs, (std::set<int>{-1, 1}));
}

}  // namespace
}  // namespace Korvan
