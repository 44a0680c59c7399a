// Delay and repeat timers in scaled game time.
#include <gtest/gtest.h>

#include "essential/DelayTimer.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// A plain receiver that is not a component, so nothing tracks its lifetime and it has to outlive
// its timers. Tick counts calls, while Flag keeps the payloads in order, so both their number and
// their values can be compared.
struct Counter {
    int calls = 0;
    std::vector<bool> flags;
    void Tick() { ++calls; }
    void Flag(bool b) { flags.push_back(b); }
};
// This receiver belongs to an entity, so unlike Counter it can be destroyed while a timer still
// points at it.
class ReceiverBehaviour : public Behaviour {
public:
    int calls = 0;
    void Tick() { ++calls; }
};
}  // namespace

using TimerTest = TestWorld;

TEST_F(TimerTest, ZeroDelayCallsBackInsideCreateAndLeavesNoRunningTimer) {
    Counter c;
    Ref<DelayTimer> t = DelayTimer::Create(0.0f, Callback<>(&c, &Counter::Tick));
    // No frame has run yet, so the call can only have come from inside Create.
    EXPECT_EQ(c.calls, 1);
    Frames(1);
    EXPECT_FALSE(t);
    Ref<DelayTimer> r = RepeatTimer::Create(0.0f, Callback<>(&c, &Counter::Tick));
    EXPECT_EQ(c.calls, 2) << "a zero-interval repeat is a single call";
    Seconds(1.0f);
    EXPECT_EQ(c.calls, 2);
}

TEST_F(TimerTest, BadArgumentsMakeNoTimer) {
    Counter c;
    EXPECT_FALSE(DelayTimer::Create(-0.5f, Callback<>(&c, &Counter::Tick)));
    // NaN compares false with every number, so a plain test for a negative delay would let it
    // through. That is why it has a case of its own.
    EXPECT_FALSE(DelayTimer::Create(std::nanf(""), Callback<>(&c, &Counter::Tick)));
    EXPECT_FALSE(DelayTimer::Create(1.0f, Callback<>()));
    Seconds(2.0f);
    EXPECT_EQ(c.calls, 0);
}

TEST_F(TimerTest, ADelayFiresOnceInTheFirstFrameItHasPassed) {
    Counter c;
    Ref<DelayTimer> t = DelayTimer::Create(0.5f, Callback<>(&c, &Counter::Tick));
    Frames(29);  // 29/60 s
    EXPECT_EQ(c.calls, 0);
    Frames(1);  // 30/60 s: due
    EXPECT_EQ(c.calls, 1);
    // The call came in the previous frame. One more frame lets the finished timer go, and only
    // then does the handle read as empty.
    Frames(1);
    EXPECT_FALSE(t);
    Seconds(1.0f);
    EXPECT_EQ(c.calls, 1);
    // A very small interval fires in the next frame.
    DelayTimer::Create(0.001f, Callback<>(&c, &Counter::Tick));
    Frames(1);
    EXPECT_EQ(c.calls, 2);
}

TEST_F(TimerTest, ARepeatTimerCallsEveryIntervalUntilStopped) {
    Counter c;
    Ref<DelayTimer> t = RepeatTimer::Create(60.0f, Callback<>(&c, &Counter::Tick));
    // The steps stay 0.1 s away from each due time so that rounding cannot decide the result.
    // After 59.9 s there is no call, after 60.1 s there is one, and after 180.1 s the calls at 120
    // and 180 bring the total to 3.
    Seconds(59.9f);
    EXPECT_EQ(c.calls, 0);
    Seconds(0.2f);
    EXPECT_EQ(c.calls, 1);
    Seconds(120.0f);
    EXPECT_EQ(c.calls, 3);
    // Unlike a delay timer, a repeat timer is still alive after it has called, and it needs Stop
    // to end.
    ASSERT_TRUE(t);
    t->Stop();
    Seconds(120.0f);
    EXPECT_EQ(c.calls, 3);
}

TEST_F(TimerTest, StopBeforeTheDelayMeansNoCall) {
    Counter c;
    Ref<DelayTimer> t = DelayTimer::Create(1.0f, Callback<>(&c, &Counter::Tick));
    Seconds(0.5f);
    t->Stop();
    EXPECT_TRUE(t) << "the handle lives until the end of the frame";
    Frames(1);
    EXPECT_FALSE(t);
    Seconds(1.0f);
    EXPECT_EQ(c.calls, 0);
}

TEST_F(TimerTest, TimeScaleZeroHoldsTimers) {
    Counter c;
    DelayTimer::Create(2.0f, Callback<>(&c, &Counter::Tick));
    // Frames keep running at scale zero but add no game time. The ten seconds therefore count for
    // nothing, and the 2 s delay is still open at 1.9 s and over at 2.1 s.
    Time::SetTimeScale(0);
    Seconds(10.0f);
    EXPECT_EQ(c.calls, 0);
    Time::SetTimeScale(1);
    Seconds(1.9f);
    EXPECT_EQ(c.calls, 0);
    Seconds(0.2f);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(TimerTest, APayloadTimerPassesItsParameter) {
    Counter c;
    DelayTimer::Create<bool>(0.02f, Callback<bool>(&c, &Counter::Flag), true);
    // One frame is about 0.017 s, just short of the 0.02 s delay, so nothing may have been
    // recorded yet.
    Frames(1);
    EXPECT_TRUE(c.flags.empty());
    Seconds(0.03f);
    EXPECT_EQ(c.flags, (std::vector<bool>{true}));
}

TEST_F(TimerTest, ADestroyedReceiverIsNeverCalled) {
    auto* r = Entity::Create("receiver")->AddComponent<ReceiverBehaviour>();
    DelayTimer::Create(0.5f, Callback<>(r, &ReceiverBehaviour::Tick));
    // The entity goes while the timer is still pending, and r must not be used after this line.
    World().Destroy(&r->GetEntity());
    Seconds(1.0f);  // would call into freed memory (ASan) if it called
    SUCCEED();
}

TEST_F(TimerTest, TimersLiveOnTheHostAndSurviveSceneLoads) {
    World().SetBuildList({{"Main", nullptr}, {"Level", nullptr}});
    World().Boot();
    Counter c;
    DelayTimer::Create(0.5f, Callback<>(&c, &Counter::Tick));
    auto* host = BehaviourTimer::Singleton();
    EXPECT_EQ(host->GetEntity().Name(), "[BehaviourTimer]");
    // The scene changes while the timer is pending. The call at 0.5 s and the unchanged host
    // pointer show that both came through the load.
    World().LoadScene(1);
    Seconds(0.6f);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(BehaviourTimer::Singleton(), host);
}
