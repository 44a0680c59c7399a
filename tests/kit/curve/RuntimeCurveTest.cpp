// Motion along a runtime curve: timing of the events, the object's life, and where the mover goes.
#include <gmock/gmock.h>

#include <cmath>

#include "kit/popup/ScoreRewardBehaviour.h"
#include "kit/curve/RuntimeCurveEx.h"
#include "platform/engine/Time.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Records when the motion's events arrive.
class Listener final : public Engine::Behaviour {
public:
    // Counts the call and notes the clock, so a test can check both that the event came once and
    // when it came.
    void OnStarted() {
        ++started;
        startedFrame = Engine::Time::frameCount();
        startedTime = Engine::Time::timeAsDouble();
    }
    void OnCompleted() {
        ++completed;
        completedFrame = Engine::Time::frameCount();
        completedTime = Engine::Time::timeAsDouble();
        // Sampled inside the callback because the test reads it only after the frame has ended,
        // too late to tell whether the object still existed while Completed ran.
        runtimeCurveAlive = Engine::World::Current().FindObjectOfType<RuntimeCurve>() != nullptr;
    }
    int started = 0, completed = 0, startedFrame = -1, completedFrame = -1;
    double startedTime = 0, completedTime = 0;
    bool runtimeCurveAlive = false;
};

class RuntimeCurveTest : public Testing::TestWorld {
protected:
    // The analytics store is reset and reopened in memory for each test, so an empty event list
    // can be asserted. With the parent at (3, 1, 0) and the mover at local (1, 0, 0), the mover
    // starts at world (4, 1, 0), so local and world positions differ.
    void SetUp() override {
        TestWorld::SetUp();
        Services::AnalyticsService::Reset();
        Services::AnalyticsService::OpenInMemory();
        parent = Engine::Entity::Create("Parent");
        parent->GetTransform().SetPosition({3, 1, 0});
        mover = Engine::Entity::Create("Mover", &parent->GetTransform());
        mover->GetTransform().SetLocalPosition({1, 0, 0});
        // A turn other than identity, so comparing rotations shows whether the runtime object
        // really took over the mover's.
        mover->GetTransform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
        listener = Engine::Entity::Create("Listener")->AddComponent<Listener>();
    }
    Engine::Callback<> Started() { return {listener, &Listener::OnStarted}; }
    Engine::Callback<> Completed() { return {listener, &Listener::OnCompleted}; }
    // Searches afresh on each call and gives null when no RuntimeCurve is found, which is how the
    // tests see the object appear and go.
    Engine::Entity* RuntimeObject() {
        RuntimeCurve* rc = World().FindObjectOfType<RuntimeCurve>(true);
        return rc ? &rc->GetEntity() : nullptr;
    }
    // Steps until the motion completes; returns the mover's world position in the frame before.
    Vector3 RunToCompletion(int maxFrames = 400) {
        Vector3 before = mover->GetTransform().Position();
        // The cap keeps a motion that never completes from hanging the test; the caller must still
        // check the completed count. At 1/60 s a frame, 400 frames are about 6.7 s, well above the
        // durations used here.
        for (int i = 0; i < maxFrames && listener->completed == 0; ++i) {
            // Read before the step, so when the loop ends this still holds the place from one
            // frame before completion.
            before = mover->GetTransform().Position();
            Frames(1);
        }
        return before;
    }

    Engine::Entity* parent = nullptr;
    Engine::Entity* mover = nullptr;
    Listener* listener = nullptr;
};

// Only RuntimeCurve and ScoreRewardBehaviour are added by hand; the other components must come
// along with them.
TEST_F(RuntimeCurveTest, ComponentsBringWhatTheyNeed) {
    Engine::Entity* motion = World().CreateEntity("motion");
    motion->SetActive(false);  // not woken: nothing to move yet
    motion->AddComponent<RuntimeCurve>();
    EXPECT_NE(motion->GetComponent<Curves::Curve>(), nullptr);
    EXPECT_NE(motion->GetComponent<Curves::CurveMath>(), nullptr);
    Engine::Entity* popup = World().CreateTemplate("popup");
    popup->AddComponent<ScoreRewardBehaviour>();
    EXPECT_NE(popup->GetComponent<ScoreRewardTween>(), nullptr);
}

TEST_F(RuntimeCurveTest, ADurationOfZeroTakesTheDefaultAndEventsRunOnce) {
    const Vector3 target(3, -6, 2);
    RuntimeCurveEx::CurveTo(&mover->GetTransform(), target, 0, Started(), Completed());
    // Looked up before any frame has run: CurveTo creates the object during the call itself, while
    // Started arrives with the first frame.
    Engine::Entity* obj = RuntimeObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Name(), "RuntimeCurve");
    // A sibling of the mover, at its place and turn; the mover stays where it hangs.
    EXPECT_EQ(obj->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(obj->GetTransform().LocalPosition(), mover->GetTransform().LocalPosition());
    EXPECT_EQ(obj->GetTransform().LocalRotation(), mover->GetTransform().LocalRotation());
    EXPECT_EQ(obj->GetComponent<RuntimeCurve>()->Duration(), RuntimeCurve::c_DefaultDuration);

    Frames(1);
    EXPECT_EQ(listener->started, 1);
    const Vector3 lastBefore = RunToCompletion();
    EXPECT_EQ(listener->started, 1);
    EXPECT_EQ(listener->completed, 1);
    // The first frame at least 1.5 s after the start.
    const double elapsed = listener->completedTime - listener->startedTime;
    // Together the two bounds allow one frame only: elapsed must be at least 1.4999 s, and one
    // frame of 1/60 s less must fall below that. The 1e-4 absorbs rounding in the summed frame
    // times.
    EXPECT_GE(elapsed, 1.5 - 1e-4);
    EXPECT_LT(elapsed - 1.0 / 60, 1.5 - 1e-4);
    // Completed runs before the object is scheduled to go; it goes 0.1 s later.
    EXPECT_TRUE(listener->runtimeCurveAlive);
    EXPECT_EQ(mover->GetTransform().Parent(), &parent->GetTransform());
    // In the last frame before completion the mover stands near the target.
    EXPECT_LT(Vector3::Distance(lastBefore, target), 0.35f);

    // 0.05 s after completion the object is still there; the next 0.1 s brings the total to 0.15
    // s, past the 0.1 s delay, and it is gone.
    Seconds(0.05f);
    EXPECT_NE(RuntimeObject(), nullptr);
    Seconds(0.1f);
    EXPECT_EQ(RuntimeObject(), nullptr);
    // A further second gives a repeated Completed time to show up before the count is checked
    // again.
    Seconds(1);
    EXPECT_EQ(listener->completed, 1);
}

TEST_F(RuntimeCurveTest, TheCurveStartsAtTheMoverAndSwingsTowardTheTarget) {
    // Must be read before the motion begins, as the mover leaves this place afterwards.
    const Vector3 start = mover->GetTransform().Position();
    const Vector3 target(-4, -8, 0);
    RuntimeCurveEx::CurveTo(&mover->GetTransform(), target, 1, Started(), Completed());
    Frames(1);
    auto* curve = RuntimeObject()->GetComponent<Curves::Curve>();
    ASSERT_EQ(curve->PointsCount(), 2);
    // Both points start at the mover's place (the object sits away from the origin here).
    EXPECT_LT(Vector3::Distance(curve->Point(0).PositionWorld(), start), 1e-4f);
    EXPECT_LT(Vector3::Distance(curve->Point(1).PositionWorld(), start), 1e-4f);
    EXPECT_EQ(curve->Point(1).GetControlType(), Curves::ControlType::BezierIndependent);

    // Halfway the end has closed most of the way on the target and the mover is on its way.
    Seconds(0.5f);
    // From (4, 1, 0) to (-4, -8, 0) is about 12.04 units, so after half the duration the end point
    // must be within about 6.02 of the target.
    EXPECT_LT(Vector3::Distance(curve->Point(1).PositionWorld(), target), 0.5f * Vector3::Distance(start, target));
    const Vector3 mid = mover->GetTransform().Position();
    EXPECT_GT(Vector3::Distance(mid, start), 0.5f);
    EXPECT_LT(Vector3::Distance(mid, target), Vector3::Distance(start, target));

    RunToCompletion();
    // The pointer is still good here: RunToCompletion stops in the completing frame and the object
    // lives 0.1 s longer. Completion takes the curve from two points down to one.
    EXPECT_EQ(curve->PointsCount(), 1);
}

TEST_F(RuntimeCurveTest, AMovingTargetIsFollowedEveryFrame) {
    Engine::Entity* target = Engine::Entity::Create("Target");
    target->GetTransform().SetPosition({0, -5, 0});
    RuntimeCurveEx::CurveTo(&mover->GetTransform(), &target->GetTransform(), 1, Started(), Completed());
    Seconds(0.4f);
    // Moved in mid-flight. The new place is about 8.9 units from the old one, so the final 0.35
    // check cannot pass for a motion that kept to the first position.
    target->GetTransform().SetPosition({8, -5, 4});
    Seconds(0.1f);
    auto* curve = RuntimeObject()->GetComponent<Curves::Curve>();
    // Baseline for the next frame: a single step must bring the end point closer to the target's
    // new place.
    const float afterMove = Vector3::Distance(curve->Point(1).PositionWorld(), {8, -5, 4});
    Frames(1);
    EXPECT_LT(Vector3::Distance(curve->Point(1).PositionWorld(), {8, -5, 4}), afterMove);
    const Vector3 lastBefore = RunToCompletion();
    EXPECT_LT(Vector3::Distance(lastBefore, {8, -5, 4}), 0.35f);
}

// Negative and NaN durations, a null mover and a null target are each refused outright, unlike a
// duration of zero, which takes the default.
TEST_F(RuntimeCurveTest, BadArgumentsMakeNothing) {
    Engine::Entity* target = Engine::Entity::Create("Target");
    RuntimeCurveEx::CurveTo(&mover->GetTransform(), Vector3(1, 1, 1), -1, Started(), Completed());
    RuntimeCurveEx::CurveTo(&mover->GetTransform(), Vector3(1, 1, 1), std::nanf(""), Started(), Completed());
    RuntimeCurveEx::CurveTo(nullptr, Vector3(1, 1, 1), 1, Started(), Completed());
    // The cast gives the null the Transform pointer type, so this call exercises the overload that
    // follows a target.
    RuntimeCurveEx::CurveTo(&mover->GetTransform(), static_cast<Engine::Transform*>(nullptr), 1, Started(), Completed());
    RuntimeCurveEx::CurveTo(nullptr, &target->GetTransform(), 1, Started(), Completed());
    Frames(5);
    EXPECT_EQ(RuntimeObject(), nullptr);
    EXPECT_EQ(listener->started, 0);
    EXPECT_TRUE(Services::AnalyticsService::Events().empty());
}

// Built by hand instead of through CurveTo, so nothing ever tells the motion where its target is.
// Started still arrives, but Completed does not.
TEST_F(RuntimeCurveTest, WithoutATargetCallbackTheMotionNeverCompletes) {
    Engine::Entity* obj = Engine::Entity::Create("RuntimeCurve");
    Curves::CurveMath::Require(*obj);
    auto* rc = obj->AddComponent<RuntimeCurve>();
    // Subscribed before the first frame runs, since that is when Started arrives.
    rc->Started.Add(Started());
    rc->Completed.Add(Completed());
    // SetDuration replaces a negative value with the default, whereas CurveTo given a negative
    // duration creates nothing.
    rc->SetDuration(-3);
    EXPECT_EQ(rc->Duration(), RuntimeCurve::c_DefaultDuration);
    // Twice the default of 1.5 s, so a motion able to complete would have done so by now.
    Seconds(3);
    EXPECT_EQ(listener->started, 1);
    EXPECT_EQ(listener->completed, 0);
    EXPECT_EQ(obj->GetComponent<Curves::Curve>()->PointsCount(), 1);
}

}  // namespace
}  // namespace Korvan::SDK
