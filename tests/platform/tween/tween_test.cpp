/*
 * Checks the life of a single tween: when it reads its start value, how delays, loops, time scales
 * and jumps move it, and when its callbacks run. The tests drive a float through a getter and
 * setter, step frames of 1/60 s and compare the float and a log of callbacks with what is
 * expected. Handles are light references that may outlive their tween, and calls on a dead one do
 * nothing. Other tests cover changes made from inside callbacks, exceptions thrown by user code
 * and arguments that are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Exception.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/TestWorld.h"

namespace {
namespace Tw = Korvan::Tween;
using Korvan::Engine::Time;

class TweenTest : public Korvan::Testing::TestWorld {
protected:
    float value = 0.0f;
    std::vector<std::string> log;

    // The lambdas work on the fixture's value, so two tweens made here write to the same float and
    // the later writer wins. The start is not passed in: it is read from value when the tween
    // starts.
    Tw::Tween FloatTween(float end, float duration) {
        return Tw::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Tw::Ease::Linear);
    }
    // Makes a callback that records its name when it runs, so the log shows both the order and the
    // number of calls.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(TweenTest, RunsFromTheValueAtItsStartToTheEndThenCompletesAndIsKilled) {
    value = 2.0f;
    Tw::Tween t = FloatTween(4.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(30);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    // 61 frames in all and not 60, so rounding in the summed frame times cannot leave the tween
    // just short of its 1 s.
    Frames(31);
    EXPECT_FLOAT_EQ(value, 4.0f);
    // Completion is reported before the automatic kill.
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t);
    EXPECT_EQ(Tw::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Tw::Tween t = FloatTween(10.0f, 1.0f).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(value, 0.0f);  // still waiting
    value = 5.0f;            // moved by someone else during the delay
    // 15 of these frames finish the delay and 30 are play. From the new start of 5 the value is 5
    // + 0.5 * (10 - 5) = 7.5; a start read at creation would give 5.
    Frames(45);              // 0.5 s of play
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    // The delay is not part of the elapsed time.
    EXPECT_NEAR(t.ElapsedTime(), 0.5f, 1e-4f);
}

// After 1.25 s the second loop is a quarter done: Restart gives 0.25, Yoyo runs back to 0.75 and
// Incremental adds to the first loop's end for 1.25.
struct LoopCase {
    Tw::LoopType type;
    int loops;
    float at1_25;  // value after 1.25 s of a 0 -> 1 tween of 1 s per loop
    // A yoyo ends at 1 after an odd number of loops and back at 0 after an even one. Three
    // incremental loops add up to 3.
    float atEnd;
};

TEST_F(TweenTest, LoopKinds) {
    const LoopCase cases[] = {
        {Tw::LoopType::Restart, 3, 0.25f, 1.0f},
        {Tw::LoopType::Yoyo, 3, 0.75f, 1.0f},
        {Tw::LoopType::Yoyo, 2, 0.75f, 0.0f},
        {Tw::LoopType::Incremental, 3, 1.25f, 3.0f},
    };
    for (const LoopCase& c : cases) {
        // Packs both parts of the case into one number: the last digit is the loop count, the
        // digits before it the loop type.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        // The previous case left value at its end, and the next tween would take that as its
        // start.
        value = 0.0f;
        int completions = 0;
        Tw::Tween t = FloatTween(1.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Seconds(1.25f);
        EXPECT_NEAR(value, c.at1_25, 1e-3f);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Seconds(static_cast<float>(c.loops));
        EXPECT_FLOAT_EQ(value, c.atEnd);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndManyLoopsInOneFrameAreCounted) {
    Tw::Tween endless = FloatTween(1.0f, 0.5f).SetLoops(-1, Tw::LoopType::Incremental);
    float fast = 0.0f;
    // 40 loops of 0.001 s last 0.04 s, while one frame is about 0.017 s, so each frame has to
    // count over 16 loops at once.
    Tw::Tween tiny = Tw::To([&] { return fast; }, [&](float v) { fast = v; }, 1.0f, 0.001f).SetLoops(40).SetEase(Tw::Ease::Linear);
    Seconds(10.0f);
    EXPECT_TRUE(endless.IsPlaying());
    // 10 s hold 20 loops of 0.5 s, and each adds 1.
    EXPECT_NEAR(value, 20.0f, 0.02f);
    endless.Complete();  // ignored: an endless tween has no end
    EXPECT_TRUE(endless.IsPlaying());
    EXPECT_FALSE(tiny.IsActive());
    EXPECT_FLOAT_EQ(fast, 1.0f);
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndWaitsTheDelayAgain) {
    Tw::Tween t = FloatTween(1.0f, 1.0f).SetDelay(0.5f).SetAutoKill(false);
    Seconds(1.0f);  // 0.5 s delay + 0.5 s of play
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    // The start value is written at once, before the delay runs again: the next 0.45 s stay at 0
    // because they are still within the 0.5 s delay.
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    Seconds(0.3f);  // 0.25 s past the delay
    EXPECT_NEAR(value, 0.25f, 0.02f);
    // A completed tween that is kept restarts too.
    Seconds(2.0f);
    EXPECT_TRUE(t.IsComplete());
    t.Play();  // a completed tween stays at its end
    Frames(1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, KillCompleteAndTheirCallbacks) {
    struct Case {
        const char* name;
        bool autoKill;
        std::function<void(Tw::Tween&)> act;
        // The log right after the action, before the clean-up kill adds its own entry in the case
        // that keeps its tween.
        std::vector<std::string> expected;
        float value;
        bool activeAfter;
    };
    const Case cases[] = {
        {"kill", true, [](Tw::Tween& t) { t.Kill(); }, {"kill"}, 0.5f, false},
        {"kill completing", true, [](Tw::Tween& t) { t.Kill(true); }, {"complete", "kill"}, 1.0f, false},
        {"complete", true, [](Tw::Tween& t) { t.Complete(); }, {"complete", "kill"}, 1.0f, false},
        {"complete kept", false, [](Tw::Tween& t) { t.Complete(); }, {"complete"}, 1.0f, true},
        {"kill completing kept", false, [](Tw::Tween& t) { t.Kill(true); }, {"complete", "kill"}, 1.0f, false},
        {"goto end", true, [](Tw::Tween& t) { t.Goto(5.0f); }, {"complete", "kill"}, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        log.clear();
        Tw::Tween t = FloatTween(1.0f, 1.0f).SetAutoKill(c.autoKill).OnComplete(Note("complete")).OnKill(Note("kill"));
        Frames(30);
        // A copied handle names the same tween, so what is done through the copy must show through
        // t.
        Tw::Tween copy = t;
        c.act(copy);
        EXPECT_EQ(log, c.expected);
        EXPECT_NEAR(value, c.value, 1e-4f);
        EXPECT_EQ(t.IsActive(), c.activeAfter);
        t.Kill();  // clean up; a second kill never calls back twice
        Frames(1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "kill"), 1);
    }
}

TEST_F(TweenTest, EveryOperationOnAKilledOrEmptyHandleDoesNothing) {
    Tw::Tween none;
    EXPECT_FALSE(none);
    none.Play();
    none.Kill(true);
    // Setters on an empty handle still return something to chain on, and the callback is dropped.
    none.SetEase(Tw::Ease::InBack).SetLoops(3).OnComplete(Note("never"));

    Tw::Tween t = FloatTween(1.0f, 1.0f).OnKill(Note("kill"));
    Frames(30);
    t.Kill();
    // Killing leaves the value where it was, about 0.5. None of the calls below may move it or add
    // to the log.
    const float at = value;
    t.Play();
    t.Restart();
    t.Goto(0.9f, true);
    t.Complete();
    t.Kill(true);
    t.SetDelay(1.0f).OnComplete(Note("never")).From();
    Frames(60);
    EXPECT_EQ(value, at);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.ElapsedTime(), 0.0f);
}

TEST_F(TweenTest, GotoWithAndWithoutPlaying) {
    Tw::Tween t = FloatTween(1.0f, 1.0f).SetDelay(2.0f);
    t.Goto(0.5f);  // skips the delay, stays there
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(t.IsPlaying());
    // Passing true resumes play from the new position: 0.25 plus 30 frames of play gives 0.75.
    t.Goto(0.25f, true);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tw::Tween t = FloatTween(1.0f, 1.0f);
    FloatTween(1.0f, 0.1f);  // done by the pause
    auto& tweens = Korvan::Engine::World::Current().System<Tw::TweenSystem>();
    // Both tweens count as running before their first frame. A paused tween leaves this count
    // although it stays active.
    EXPECT_EQ(tweens.RunningCount(), 2);
    Frames(15);
    t.Pause();
    EXPECT_EQ(tweens.RunningCount(), 0) << "neither the paused nor the completed one runs";
    Frames(60);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    t.Play();
    EXPECT_EQ(tweens.RunningCount(), 1);
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, EngineTimeScaleAndGlobalScale) {
    FloatTween(1.0f, 1.0f);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    Time::SetTimeScale(1.0f);
    Tw::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    Tw::SetTimeScale(0.5f);
    // The engine's scale and the tween scale multiply: 1 * 0.5 here, then 2 * 0.5 below, where 30
    // frames add a full 0.5.
    Frames(30);  // 0.5 s of game time at half speed
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    // A negative scale is ignored without an exception, and the old one stays.
    Tw::SetTimeScale(-1.0f);  // refused
    EXPECT_EQ(Tw::TimeScale(), 0.5f);
    Time::SetTimeScale(2.0f);
    Frames(30);  // 1 s of game time at half speed
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndEndsAtTheCurrentOne) {
    value = 3.0f;
    // The current 3 becomes the end and the given 1 the start, so halfway the value is 2.
    FloatTween(1.0f, 1.0f).From();
    EXPECT_FLOAT_EQ(value, 1.0f);  // at the start at once
    Frames(30);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    Frames(31);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, ValueTweensOtherTypesAndAPlainFloat) {
    Korvan::Engine::Vector3 v3;
    Korvan::Engine::Color color = Korvan::Engine::Color::Black();
    float plain = -1.0f;
    Tw::To([&] { return v3; }, [&](Korvan::Engine::Vector3 v) { v3 = v; }, {2, 4, 6}, 1.0f).SetEase(Tw::Ease::Linear);
    Tw::To([&] { return color; }, [&](Korvan::Engine::Color c) { color = c; }, Korvan::Engine::Color::White(), 1.0f)
        .SetEase(Tw::Ease::Linear);
    // Value takes its start as an argument, so the -1 in plain plays no part: halfway from 10 to
    // 20 is 15.
    Tw::Value(10.0f, 20.0f, 1.0f, [&](float v) { plain = v; }).SetEase(Tw::Ease::Linear);
    Frames(30);
    EXPECT_NEAR(v3.y, 2.0f, 1e-4f);
    EXPECT_NEAR(color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(plain, 15.0f, 1e-3f);
}

TEST_F(TweenTest, APausedTweenPlaysAgainInItsCreationPlace) {
    // Two tweens of one value: the one made last writes last, whichever was paused meanwhile.
    Tw::Tween first = FloatTween(1.0f, 1.0f);
    Tw::Tween second = FloatTween(-1.0f, 1.0f);
    Frames(5);
    ASSERT_LT(value, 0.0f);
    for (Tw::Tween* resumed : {&first, &second}) {
        SCOPED_TRACE(resumed == &first ? "first" : "second");
        resumed->Pause();
        Frames(3);
        // If a resumed tween were put at the back of the order, the first one would write last and
        // leave a value above 0.
        resumed->Play();
        Frames(1);
        EXPECT_LT(value, 0.0f) << "the second tween writes last";
    }
}

TEST_F(TweenTest, KillTweensOfReachesPausedTweensInCreationOrder) {
    int a = 0;
    float va = 0;
    // The address of a serves only as a name for the tweens; its value is not used.
    Tw::To([&] { return va; }, [&](float v) { va = v; }, 1.0f, 1.0f).SetTarget(&a).OnComplete(Note("first"));
    Tw::Tween second = Tw::To([&] { return va; }, [&](float v) { va = v; }, 2.0f, 1.0f).SetTarget(&a).OnComplete(Note("second"));
    second.Pause();
    Frames(10);
    EXPECT_EQ(Tw::KillTweensOf(&a, true), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    // Both tweens are completed by the kill and write to va. In creation order the second writes
    // last and leaves 2; the reverse order would leave 1.
    EXPECT_FLOAT_EQ(va, 2.0f);
}

TEST_F(TweenTest, KillTweensOfATargetOnly) {
    int a = 0, b = 0;
    float va = 0, vb = 0;
    Tw::To([&] { return va; }, [&](float v) { va = v; }, 1.0f, 1.0f).SetTarget(&a);
    Tw::To([&] { return va; }, [&](float v) { va = v; }, 1.0f, 1.0f).SetTarget(&a).OnComplete(Note("a completed"));
    Tw::Tween other = Tw::To([&] { return vb; }, [&](float v) { vb = v; }, 1.0f, 1.0f).SetTarget(&b);
    Frames(10);
    EXPECT_EQ(Tw::KillTweensOf(&a, true), 2);
    EXPECT_FLOAT_EQ(va, 1.0f);
    // Only one of the two killed tweens has a callback, so one entry is right although the count
    // is 2.
    EXPECT_EQ(log, (std::vector<std::string>{"a completed"}));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tw::KillTweensOf(&a), 0);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensDuringTheUpdate) {
    std::vector<Tw::Tween> made;
    Tw::Tween victim = FloatTween(1.0f, 5.0f).OnKill(Note("victim killed"));
    float other = 0.0f;
    Tw::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f).OnComplete([&] {
        // The victim is an older tween of the same update, killed from another tween's callback.
        // Its OnKill runs inside this call, so its entry comes before those of the tweens made
        // below.
        victim.Kill();
        for (int i = 0; i < 3000; ++i)  // grows the pool while the update walks it
            made.push_back(Tw::Value(0.0f, 1.0f, 0.1f, [&](float v) { other = v; }).OnComplete(Note("made done")));
    });
    Seconds(0.5f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(std::count(log.begin(), log.end(), "made done"), 3000);
    EXPECT_EQ(log.front(), "victim killed");
    // made still holds 3000 handles: keeping a handle does not keep its tween alive.
    EXPECT_EQ(Tw::ActiveCount(), 0);
}

TEST_F(TweenTest, ACallbackMayReplaceItselfAndAThrowingOneIsLogged) {
    Tw::Tween t = FloatTween(1.0f, 0.1f).SetAutoKill(false);
    t.OnComplete([&] {
        log.push_back("first");
        // Replaces the callback while it is running. The new one must wait for the next
        // completion, so the first round logs only "first".
        t.OnComplete(Note("second"));
    });
    Seconds(0.2f);
    t.Restart();
    Seconds(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    // The exception must not leave the update. It is logged, and the tween still goes on to its
    // kill callback.
    FloatTween(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom in a callback"); }).OnKill(Note("killed"));
    Seconds(0.2f);
    EXPECT_TRUE(Korvan::Engine::Debug::Contains(Korvan::Engine::LogType::Exception, "boom in a callback"));
    EXPECT_EQ(log.back(), "killed");
}

TEST_F(TweenTest, AThrowingGetterOrSetterEndsItsTweenWithALogEntry) {
    int writes = 0;
    Tw::Tween badSet = Tw::To([] { return 0.0f; }, [&](float) {
                           // The counter goes up before the throw, so a final count of 3 shows
                           // that the setter was not called again in the remaining frames.
                           if (++writes == 3) throw std::runtime_error("setter broke");
                       }, 1.0f, 1.0f).OnKill(Note("set killed"));
    Tw::Tween badGet = Tw::To([]() -> float { throw std::runtime_error("getter broke"); }, [&](float) { ++writes; }, 1.0f, 1.0f)
                           .OnKill(Note("get killed"));
    Frames(10);
    EXPECT_EQ(writes, 3);  // the getter's tween never wrote
    EXPECT_FALSE(badSet || badGet);
    // The getter fails at the first read, the setter at its third write, so the tween made second
    // ends first.
    EXPECT_EQ(log, (std::vector<std::string>{"get killed", "set killed"}));
    EXPECT_TRUE(Korvan::Engine::Debug::Contains(Korvan::Engine::LogType::Exception, "setter broke"));
    EXPECT_TRUE(Korvan::Engine::Debug::Contains(Korvan::Engine::LogType::Exception, "getter broke"));
}

TEST_F(TweenTest, RestartInsideOnCompleteKeepsAnAutoKilledTweenAlive) {
    int rounds = 0;
    Tw::Tween t = FloatTween(1.0f, 0.1f);
    t.OnComplete([&] {
        // Auto kill is decided after OnComplete returns, so a restart in here saves the tween. The
        // third completion does not restart, and the tween is killed.
        if (++rounds < 3) t.Restart();
    });
    Seconds(1.0f);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, BadArgumentsAreRefusedWithClearErrors) {
    EXPECT_THROW(FloatTween(1.0f, -1.0f), Korvan::ArgumentException);
    EXPECT_THROW(Tw::To(nullptr, [](float) {}, 1.0f, 1.0f), Korvan::ArgumentException);
    // -1 is the endless setting, so the first refused count is -2.
    EXPECT_THROW(FloatTween(1.0f, 1.0f).SetLoops(-2), Korvan::ArgumentException);
    EXPECT_THROW(FloatTween(1.0f, 1.0f).SetDelay(std::nanf("")), Korvan::ArgumentException);
    Tw::Tween started = FloatTween(1.0f, 1.0f);
    // After one frame the start value has been taken, so From comes too late.
    Frames(1);
    EXPECT_THROW(started.From(), Korvan::ArgumentException);
}

TEST_F(TweenTest, ZeroDurationCompletesAtOnce) {
    // Endless loops of no length could not advance time, so a zero duration completes once in the
    // first frame despite the -1.
    Tw::Tween t = FloatTween(7.0f, 0.0f).SetLoops(-1).OnComplete(Note("complete"));
    Frames(1);
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
