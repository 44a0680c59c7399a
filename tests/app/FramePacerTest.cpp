// The window's frame cap, on a simulated clock: where vsync is ignored it holds the rate; where
// a display keeps vsync it never makes a frame miss a refresh; uncapped it never waits.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/FramePacer.h"

using namespace Korvan;
using App::FramePacer;
using Clock = FramePacer::Clock;

namespace {
struct Paced {
    int frames = 0;
    int missedRefreshes = 0;  // a refresh that showed no new frame although the frame was ready in time
};

// `seconds` of simulated frames that take `work` each. With `refreshHz` > 0 a present waits for
// the display's next refresh, as under vsync; with 0 it returns at once.
Paced Simulate(const FramePacer& pacer, std::chrono::microseconds work, double refreshHz, int seconds = 1) {
    const Clock::time_point begin{};
    const auto refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(refreshHz > 0 ? 1.0 / refreshHz : 0));
    Paced run;
    long previous = -1;  // the refresh that showed the last frame
    for (Clock::time_point t = begin; t < begin + std::chrono::seconds(seconds);) {
        const Clock::time_point start = t;
        t += work;
        if (refreshHz > 0) {
            const long k = static_cast<long>(((t - begin).count() + refresh.count() - 1) / refresh.count());
            if (previous >= 0 && k - previous > 1) ++run.missedRefreshes;
            previous = k;
            t = begin + k * refresh;
        }
        t = std::max(t, pacer.NextStart(start));
        ++run.frames;
    }
    return run;
}
}  // namespace

TEST(FramePacer, WithoutVsyncTheCapHoldsTheRate) {
    const struct {
        int fps;
        int low, high;
    } cases[] = {{60, 59, 62}, {30, 29, 31}, {144, 143, 146}};
    for (const auto& c : cases) {
        const Paced run = Simulate(FramePacer(c.fps), std::chrono::microseconds(1500), 0);
        EXPECT_GE(run.frames, c.low) << c.fps;
        EXPECT_LE(run.frames, c.high) << c.fps;
    }
}

TEST(FramePacer, UncappedAndSlowFramesAreNeverHeld) {
    EXPECT_EQ(Simulate(FramePacer(0), std::chrono::microseconds(1000), 0).frames, 1000);
    // Frames slower than the cap run back to back.
    EXPECT_EQ(Simulate(FramePacer(60), std::chrono::microseconds(25000), 0).frames, 40);
}

TEST(FramePacer, AVsyncedDisplayAtAboutTheCapNeverMissesARefresh) {
    // A "60 Hz" display is rarely exactly 60: a cap counted in whole periods would drift past
    // its refreshes and drop a frame every few seconds.
    for (double hz : {59.94, 60.0, 60.05, 60.5}) {
        const Paced run = Simulate(FramePacer(60), std::chrono::microseconds(10000), hz, 10);
        EXPECT_EQ(run.missedRefreshes, 0) << hz << " Hz";
        EXPECT_NEAR(run.frames, hz * 10, 2) << hz << " Hz";
    }
}
