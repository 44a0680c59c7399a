/*
 * Checks how a sequence places child tweens on one time line and drives them from there: appended,
 * inserted, joined, nested, looped, jumped through and killed. The tests build sequences from
 * linear tweens on plain floats, advance the test world's frames and compare the floats with
 * values worked out by hand. Callbacks write into a shared log, so the order of events is checked
 * as well as the values. A sequence has to be filled before its first frame, because a started one
 * takes no more children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Exception.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace {
namespace Tw = Korvan::Tween;

class TweenSequence : public Korvan::Testing::TestWorld {
protected:
    float a = 0, b = 0, c = 0;
    std::vector<std::string> log;

    // With the linear ease the value follows the share of time passed, so expected numbers can be
    // worked out directly. The lambdas keep a reference to v, which therefore has to live as long
    // as the tween does.
    Tw::Tween Linear(float& v, float end, float duration) {
        return Tw::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Tw::Ease::Linear);
    }
    // The entry is added when the returned function runs, not when Note is called.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(TweenSequence, AppendRunsAfterInsertAtZeroRunsAlongsideJoinRunsWithTheLast) {
    Tw::Sequence s = Tw::Sequence::Create();
    float d = 0;
    // a fills 0 to 1 s, b starts at 0 beside it, c follows at 1 s and d starts with c. The total
    // is 1 + 1 = 2 s, since b ends at 0.5 s and d at 1.5 s.
    s.Append(Linear(a, 1.0f, 1.0f)).Insert(0.0f, Linear(b, 1.0f, 0.5f)).Append(Linear(c, 1.0f, 1.0f)).Join(Linear(d, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Seconds(0.25f);
    EXPECT_NEAR(a, 0.25f, 0.02f);
    EXPECT_NEAR(b, 0.5f, 0.04f);
    EXPECT_EQ(c, 0.0f);
    Seconds(1.0f);  // 1.25 s
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.25f, 0.02f);
    EXPECT_NEAR(d, 0.5f, 0.04f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, CallbacksIntervalsAndChildDelaysRunInTimeOrder) {
    Tw::Sequence s = Tw::Sequence::Create();
    s.AppendCallback(Note("start"));
    s.Append(Linear(a, 1.0f, 0.5f).OnComplete(Note("a done")));
    s.AppendInterval(0.25f);
    s.AppendCallback(Note("after interval"));
    s.Append(Linear(b, 1.0f, 0.5f).SetDelay(0.25f));  // starts 0.25 s after the interval
    // Added after the others but due earlier, so the log must follow time and not the order of
    // these calls: 0.1 s falls inside a's run.
    s.InsertCallback(0.1f, Note("at 0.1"));
    s.InsertCallback(1.1f, Note("at 1.1"));
    s.OnComplete(Note("sequence done")).OnKill(Note("sequence killed"));
    // 0.5 for a, 0.25 of interval, 0.25 of b's delay and 0.5 for b: a child's delay counts toward
    // the length.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Seconds(0.95f);
    EXPECT_EQ(b, 0.0f);
    Seconds(0.35f);
    EXPECT_NEAR(b, 0.6f, 0.07f);  // 0.3 s into its 0.5 s
    Seconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "at 0.1", "a done", "after interval", "at 1.1", "sequence done", "sequence killed"}));
}

TEST_F(TweenSequence, LoopsRunTheCallbacksEveryLoopAndRestartRewindsTheChildren) {
    Tw::Sequence s = Tw::Sequence::Create();
    // Grow from 0 to the current value, then shrink back to 0 after a pause: two tweens on one value.
    a = 2.0f;
    // From takes the current 2 as the end and the given 0 as the start, so a must be set before
    // this line.
    s.Append(Linear(a, 0.0f, 0.5f).From());
    s.Append(Linear(a, 0.0f, 0.5f).SetDelay(0.25f));
    s.AppendCallback(Note("end of loop"));
    // One loop lasts 0.5 + 0.25 + 0.5 = 1.25 s. Auto kill is off because the sequence is still
    // queried and restarted after both loops have ended.
    s.SetLoops(2).SetAutoKill(false);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(a, 2.0f);
    Seconds(0.45f);  // 1.05 s: shrinking
    // 0.3 s into the 0.5 s shrink: 2 * (1 - 0.6) = 0.8.
    EXPECT_NEAR(a, 0.8f, 0.1f);
    Seconds(0.5f);  // second loop, growing again
    EXPECT_NEAR(a, 1.2f, 0.15f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end of loop", "end of loop"}));
    EXPECT_TRUE(s.IsComplete());

    s.Restart();
    EXPECT_FLOAT_EQ(a, 0.0f);  // rewound to the grow's start, not the shrink's
    Seconds(0.5f);
    EXPECT_NEAR(a, 2.0f, 0.07f);
}

TEST_F(TweenSequence, YoyoPlaysBackAndGotoMovesChildren) {
    Tw::Sequence s = Tw::Sequence::Create();
    s.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f)).SetLoops(2, Tw::LoopType::Yoyo);
    s.Goto(1.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Jumping back must also rewind b to 0, although 0.25 s lies before b's own span.
    s.Goto(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    // The second loop covers 2 to 4 s, so 3.5 s shows the state of 4 - 3.5 = 0.5 s. Passing true
    // lets it play on from there.
    s.Goto(3.5f, true);  // second loop, backwards: 0.5 s from its end
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, NestedSequencesAndKillingTheParentKillsTheChildren) {
    Tw::Sequence inner = Tw::Sequence::Create();
    inner.Append(Linear(a, 1.0f, 0.5f).OnKill(Note("child killed"))).AppendCallback(Note("inner end"));
    Tw::Sequence outer = Tw::Sequence::Create();
    outer.AppendInterval(0.5f).Append(inner).Append(Linear(b, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    Seconds(0.75f);
    EXPECT_NEAR(a, 0.5f, 0.04f);
    inner.Kill();  // a nested sequence is driven by its parent
    inner.Pause();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // a has finished, yet "child killed" is absent: a finished child is kept until its outermost
    // sequence is killed.
    EXPECT_EQ(log, (std::vector<std::string>{"inner end"}));
    EXPECT_TRUE(inner.IsActive());
    outer.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(log.back(), "child killed");
    EXPECT_EQ(Tw::ActiveCount(), 0);
}

TEST_F(TweenSequence, MisuseIsRefused) {
    Tw::Sequence s = Tw::Sequence::Create();
    EXPECT_THROW(s.Append(s), Korvan::ArgumentException);
    Tw::Tween t = Linear(a, 1.0f, 1.0f);
    s.Append(t);
    Tw::Sequence other = Tw::Sequence::Create();
    EXPECT_THROW(other.Append(t), Korvan::ArgumentException);
    Tw::Sequence parent = Tw::Sequence::Create();
    parent.Append(s);
    EXPECT_THROW(s.Append(parent), Korvan::ArgumentException);
    EXPECT_THROW(s.Insert(-1.0f, Linear(b, 1.0f, 1.0f)), Korvan::ArgumentException);
    Tw::Tween killed = Linear(c, 1.0f, 1.0f);
    killed.Kill();
    other.Append(killed);  // nothing to add
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    Tw::Tween started = Linear(c, 1.0f, 1.0f);
    // This frame starts both the loose tween and parent, which is why both are refused below.
    Frames(1);
    Tw::Sequence fresh = Tw::Sequence::Create();
    EXPECT_THROW(fresh.Append(started), Korvan::ArgumentException);
    EXPECT_THROW(parent.AppendInterval(1.0f), Korvan::ArgumentException);  // it has started
}

}  // namespace
