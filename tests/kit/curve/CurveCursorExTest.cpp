// Moving a transform along a curve with a cursor driven by a tween.
#include <gmock/gmock.h>

#include <vector>

#include "kit/curve/CurveCursorEx.h"
#include "platform/curve/CurveRotateByCursor.h"
#include "platform/curve/CurveTranslateByCursor.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Curves::CurvePoint;
using Engine::Quaternion;
using Engine::Vector3;

// Moves an entity along an L-shaped curve of two 10-unit legs, first along x and then along z, so
// a fraction of the 20 units turns easily into a position and 0.5 is the corner. Each motion hands
// back a tween and a cursor, and its helper components sit on the curve's entity while it runs.
// The tests step time, compare positions and count those helpers. A motion that ends or is killed
// must leave no helpers behind, and only one that ends calls back.
class CurveCursorExTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Events are cleared before each test so that the exact count of reports in the
        // missing-curve test is its own.
        Services::AnalyticsService::Reset();
        Services::AnalyticsService::OpenInMemory();
        curveEntity = Engine::Entity::Create("Curve");
        curve = curveEntity->AddComponent<Curves::Curve>();
        curve->AddPoint(CurvePoint({0, 0, 0}));
        curve->AddPoint(CurvePoint({10, 0, 0}));
        curve->AddPoint(CurvePoint({10, 0, 10}));
        mover = Engine::Entity::Create("Mover");
        // A starting turn that is not identity shows whether a motion without rotation leaves it
        // alone or resets it.
        mover->GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
    }
    MoveByCursorReturn Move(float start, float end, bool rotate = false, float delay = 0) {
        MoveByCursorArg arg;
        // The motion is linear and lasts one second, so time reads directly as distance: a move
        // from 0 to 1 is 5 units along after 0.25 s.
        arg.Init(curve, 1.0f, rotate, Tween::Ease::Linear, delay, start, end);
        return CurveCursorEx::MoveByCursor(&mover->GetTransform(), arg, [this] { ++completed; });
    }
    // Counts all three helper kinds on the curve's entity, not on the mover; a motion that also
    // turns has one more than a plain one.
    size_t Followers() const {
        return curveEntity->GetComponents<Curves::CurveCursor>().size() +
               curveEntity->GetComponents<Curves::CurveTranslateByCursor>().size() +
               curveEntity->GetComponents<Curves::CurveRotateByCursor>().size();
    }
    Vector3 Position() const { return mover->GetTransform().Position(); }

    Engine::Entity* curveEntity = nullptr;
    Curves::Curve* curve = nullptr;
    Engine::Entity* mover = nullptr;
    int completed = 0;
};

TEST_F(CurveCursorExTest, MovesAlongTheCurveAndCleansUpAfterCompleting) {
    MoveByCursorReturn r = Move(0, 1);
    ASSERT_TRUE(r.MoveTweener.IsActive());
    ASSERT_TRUE(r.MoveCursor);
    EXPECT_EQ(Followers(), 2u);  // cursor + translate; no rotate
    Frames(1);
    // At 20 units a second, any frame of up to 0.025 s stays within this half unit.
    EXPECT_LT(Vector3::Distance(Position(), {0, 0, 0}), 0.5f);

    Seconds(0.5f);
    EXPECT_LT(Vector3::Distance(Position(), {10, 0, 0}), 0.5f);  // halfway of 20 units
    const Quaternion turn = Quaternion::Euler(0, 0, 30);
    EXPECT_LT(Quaternion::Angle(mover->GetTransform().Rotation(), turn), 1e-3f);  // IsRotate off

    Seconds(0.7f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(r.MoveTweener.IsActive());
    EXPECT_EQ(Followers(), 0u);
    // The returned reference turns false once the cursor component is gone, so callers can test it
    // after the motion.
    EXPECT_FALSE(r.MoveCursor);
    EXPECT_LT(Vector3::Distance(Position(), {10, 0, 10}), 1e-3f);
    // Running on shows that the callback is not repeated and that the mover stays where it was
    // left.
    Seconds(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(Vector3::Distance(Position(), {10, 0, 10}), 1e-3f);
}

TEST_F(CurveCursorExTest, RunsBackwardsFromTheEndToTheStart) {
    Move(1, 0);
    std::vector<float> travelled;  // distance from the curve's end, frame by frame
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        // Second leg (x = 10, z from 10 down to 0), then the first (x from 10 down to 0).
        const Vector3 p = Position();
        // While x is still 10 the mover is on the second leg, so (10, 0, 3) is 7 units from the
        // end. Once x drops below 10 that whole leg is behind it, so (4, 0, 0) gives 10 + 6 = 16.
        // The small margin keeps rounding in x from choosing the wrong leg.
        travelled.push_back(p.x < 10 - 1e-4f ? 10 + (10 - p.x) : 10 - p.z);
    }
    EXPECT_LT(travelled.front(), 0.5f);
    for (size_t i = 1; i < travelled.size(); ++i) EXPECT_GE(travelled[i], travelled[i - 1] - 1e-4f) << i;
    Seconds(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(Vector3::Distance(Position(), {0, 0, 0}), 1e-3f);
}

TEST_F(CurveCursorExTest, KillingTheTweenEarlyRemovesEverythingWithoutCompleting) {
    MoveByCursorReturn r = Move(0, 1, true);
    EXPECT_EQ(Followers(), 3u);
    Seconds(0.3f);
    // Taken before the kill, because the cursor does not outlive it for long.
    const Vector3 cursorAt = r.MoveCursor->PositionWorld();
    r.MoveTweener.Kill();
    EXPECT_EQ(Position(), cursorAt);  // where the motion had got to
    // The helpers are gone by the next frame, so they are counted only after it.
    Frames(1);
    EXPECT_EQ(Followers(), 0u);
    // Goes well past the full second, so a late completion or a further move would show.
    Seconds(1.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Position(), cursorAt);
}

TEST_F(CurveCursorExTest, TurnsAlongTheCurveWhenAsked) {
    Move(0, 1, true);
    Seconds(0.25f);
    // At 0.25 s the mover is 5 units in, on the x leg; at 0.75 s it is 15 units in, on the z leg,
    // and must face the other way.
    EXPECT_LT(Vector3::Distance(mover->GetTransform().Forward(), {1, 0, 0}), 1e-3f);
    Seconds(0.5f);
    EXPECT_LT(Vector3::Distance(mover->GetTransform().Forward(), {0, 0, 1}), 1e-3f);
}

TEST_F(CurveCursorExTest, WaitsForTheDelayAtTheStartPoint) {
    Move(0.5f, 1, false, 0.5f);
    Seconds(0.4f);
    // Still inside the 0.5 s delay, yet the mover already sits at the starting fraction 0.5, the
    // corner, and not where it was created.
    EXPECT_LT(Vector3::Distance(Position(), {10, 0, 0}), 1e-3f);
    Seconds(0.6f);
    // One second in all leaves half a second of motion: the fraction is about 0.75, 15 units
    // along, so z is near 5 and the limit of 1 is generous.
    EXPECT_GT(Position().z, 1);
}

TEST_F(CurveCursorExTest, SeveralMotionsOnOneCurveHaveTheirOwnCursors) {
    Engine::Entity* other = Engine::Entity::Create("Other");
    MoveByCursorReturn a = Move(0, 1);
    MoveByCursorArg arg;
    arg.Init(curve, 0.5f, false, Tween::Ease::Linear, 0, 1, 0);
    MoveByCursorReturn b = CurveCursorEx::MoveByCursor(&other->GetTransform(), arg, nullptr);
    EXPECT_NE(a.MoveCursor.Get(), b.MoveCursor.Get());
    // 0.7 s lies past the second motion's 0.5 s but short of the first one's full second, so only
    // one has ended.
    Seconds(0.7f);
    EXPECT_LT(Vector3::Distance(other->GetTransform().Position(), {0, 0, 0}), 1e-3f);
    EXPECT_FALSE(b.MoveCursor);
    EXPECT_TRUE(a.MoveCursor);
    // What is left is the first motion's cursor and translate helper; the ending of the other must
    // not take them away.
    EXPECT_EQ(Followers(), 2u);
}

TEST_F(CurveCursorExTest, AMissingCurveIsReportedAndMakesNothing) {
    MoveByCursorArg arg;
    arg.Init(nullptr, 1, false, Tween::Ease::Linear, 0, 0, 1);
    MoveByCursorReturn r = CurveCursorEx::MoveByCursor(&mover->GetTransform(), arg, [this] { ++completed; });
    EXPECT_FALSE(r.MoveTweener.IsActive());
    EXPECT_FALSE(r.MoveCursor);
    // The failure shows up as a single event and an empty result, not as an exception, so callers
    // have to check the returned cursor or tween.
    ASSERT_EQ(Services::AnalyticsService::Events().size(), 1u);
    EXPECT_THAT(Services::AnalyticsService::Events()[0].message, ::testing::HasSubstr("curve to move along is missing"));
}

}  // namespace
}  // namespace Korvan::SDK
