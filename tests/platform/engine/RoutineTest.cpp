// Routines and tasks on the frame loop.
#include <gtest/gtest.h>

#include "platform/engine/Task.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// Each routine records how far it got in ticks and done, so a test can step frames and read the
// progress without looking into the coroutine.
class Host : public Behaviour {
public:
    int ticks = 0;
    bool done = false;
    RoutineHandle handle;
    Routine CountFrames(int n) {
        // The last tick and done fall in the same resumption: with n = 3 the third frame makes
        // ticks 3 and sets done at once. With n = 0 there is no wait, and done is set straight
        // away.
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            ++ticks;
        }
        done = true;
    }
    Routine WaitSeconds(float s) {
        co_await Seconds{s};
        done = true;
    }
    Routine StopsItself() {
        co_await NextFrame{};
        ++ticks;
        // The handle must be stored by now. The first wait gives control back to the starter,
        // which assigns it, and this line runs a frame later. The body then goes on to its next
        // co_await.
        StopRoutine(handle);
        co_await NextFrame{};
        ++ticks;  // never reached
    }
};

Task<int> Answer() {
    co_await Delay(0.5f);
    co_return 42;
}
Task<int> Twice() {
    int a = co_await Answer();
    co_return a * 2;
}
// The wait comes first so that the throw happens in a resumption on the frame loop, where it has
// to be kept in the task until Result rethrows it.
Task<void> Fails() {
    co_await NextFrame{};
    throw std::runtime_error("task failed");
}
}  // namespace

using RoutineTest = TestWorld;

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOncePerFrame) {
    auto* h = Entity::Create("h")->AddComponent<Host>();
    h->StartRoutine(h->CountFrames(3));
    EXPECT_EQ(h->ticks, 0);
    Frames(1);
    EXPECT_EQ(h->ticks, 1);
    Frames(2);
    EXPECT_TRUE(h->done);
    EXPECT_EQ(World().GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, SecondsCountScaledGameTimeAndStandStillAtTimeScaleZero) {
    auto* h = Entity::Create("h")->AddComponent<Host>();
    h->StartRoutine(h->WaitSeconds(1.0f));
    Seconds(0.5f);
    Time::SetTimeScale(0);
    Seconds(5.0f);
    EXPECT_FALSE(h->done);
    Time::SetTimeScale(1);
    // The 5 seconds at scale zero add nothing: 0.5 + 0.45 = 0.95 is still short of 1, and the next
    // 0.1 brings it to 1.05.
    Seconds(0.45f);
    EXPECT_FALSE(h->done);
    Seconds(0.1f);
    EXPECT_TRUE(h->done);
}

TEST_F(RoutineTest, EndsWhenItsEntityIsDeactivatedOrItsHostDestroyed) {
    Entity* e = Entity::Create("h");
    auto* h = e->AddComponent<Host>();
    h->StartRoutine(h->CountFrames(100));
    Frames(2);
    e->SetActive(false);
    e->SetActive(true);
    Frames(3);
    EXPECT_EQ(h->ticks, 2) << "deactivation stopped the routine for good";

    h->StartRoutine(h->CountFrames(100));
    World().Destroy(h);
    Frames(3);
    EXPECT_EQ(World().GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextSuspension) {
    auto* h = Entity::Create("h")->AddComponent<Host>();
    h->handle = h->StartRoutine(h->StopsItself());
    EXPECT_TRUE(h->handle);
    Frames(3);
    EXPECT_FALSE(h->handle);
    EXPECT_EQ(h->ticks, 1);
    EXPECT_EQ(World().GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveEntityIsRefused) {
    Entity* e = Entity::Create("h");
    auto* h = e->AddComponent<Host>();
    e->SetActive(false);
    EXPECT_FALSE(h->StartRoutine(h->CountFrames(1)));
    EXPECT_TRUE(Debug::Contains(LogType::Warning, "inactive"));
}

TEST_F(RoutineTest, InvokeCallsAfterTheDelayUnlessCancelled) {
    auto* h = Entity::Create("h")->AddComponent<Host>();
    int calls = 0;
    h->Invoke("Stop", 0.5f, [&] { ++calls; });
    // Adding 10 rather than 1 tells the two callbacks apart: a cancelled call that still ran would
    // leave calls at 10 or 11.
    h->Invoke("Other", 0.5f, [&] { calls += 10; });
    h->CancelInvoke("Other");
    EXPECT_TRUE(h->IsInvoking("Stop"));
    Seconds(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h->IsInvoking("Stop"));
}

TEST_F(RoutineTest, TasksAwaitEachOtherAndResumeOnTheFrameLoop) {
    Task<int> t = Twice();
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_THROW(t.Result(), std::logic_error);  // no value yet: never an empty read
    EXPECT_THROW(Task<void>().Result(), std::logic_error);
    // Twice waits on the half second inside Answer: 0.45 leaves both suspended, 0.55 finishes
    // Answer with 42 and then Twice with 84.
    Seconds(0.45f);
    EXPECT_FALSE(t.IsCompleted());
    Seconds(0.1f);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 84);

    Task<void> f = Fails();
    Frames(2);
    EXPECT_TRUE(f.IsFaulted());
    EXPECT_THROW(f.Result(), std::runtime_error);
}

TEST_F(RoutineTest, ManyWaitingTimersCostOnlyWhatFires) {
    auto* h = Entity::Create("h")->AddComponent<Host>();
    // These fall due from 100 to 1099 seconds, so in 0.2 seconds just the short one started below
    // ends and 1000 stay running.
    for (int i = 0; i < 1000; ++i) h->StartRoutine(h->WaitSeconds(100.0f + static_cast<float>(i)));
    h->StartRoutine(h->WaitSeconds(0.1f));
    Seconds(0.2f);
    EXPECT_TRUE(h->done);
    EXPECT_EQ(World().GetScheduler().RunningCount(), 1000u);
}

namespace {
// Counts the frames that went: a local of each waiting task.
struct FrameGone {
    // Borrowed, not owned: the counter has to outlive every coroutine frame that points at it, so
    // the tests declare it outside the world's scope.
    int* gone;
    ~FrameGone() { ++*gone; }
};
Task<void> Innermost(int* gone) {
    FrameGone g{gone};
    co_await Delay(100);
}
Task<void> Middle(int* gone) {
    FrameGone g{gone};
    co_await Innermost(gone);
}
Task<void> Outer(int* gone) {
    FrameGone g{gone};
    co_await Middle(gone);
}
}  // namespace

TEST(TaskLifetime, AWorldThatEndsFreesEveryTaskOfAWaitingChain) {
    int gone = 0;
    {
        World world;
        // Declared after the world, so the task handle is destroyed first and the world second;
        // the count is read once both are gone.
        Task<void> t = Outer(&gone);
        world.StepFrames(3, 1.0f / 60.0f);
        EXPECT_EQ(gone, 0) << "all three still wait";
    }
    EXPECT_EQ(gone, 3) << "the inner frame and both tasks that await it";

    int finished = 0;
    {
        World world;
        Task<void> t = Outer(&finished);
        // 101 seconds outlast the 100 of the innermost Delay, so the whole chain finishes while
        // the world still lives.
        world.StepSeconds(101, 1.0f);
        EXPECT_TRUE(t.IsCompleted());
        EXPECT_EQ(finished, 3);
    }
    EXPECT_EQ(finished, 3) << "a finished chain is freed once";
}
