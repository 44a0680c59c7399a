#pragma once
// Holds a window's frame rate to a cap. Some drivers and virtual displays ignore the swap
// interval and present at once; uncapped, the game would then draw hundreds of frames a second
// on several cores.
#include <chrono>

namespace Korvan::App {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int c_DefaultFps = 60;  // when the display does not say its refresh rate

    // At most `fps` frames a second; 0: no cap.
    explicit FramePacer(int fps) : m_Fps(fps) {}
    int Fps() const { return m_Fps; }

    // The earliest start of the frame after the one that started at `frameStart`. Counted from
    // each frame's own start, a hair short of the period, so a display that does keep vsync at
    // about this rate is never waited past one of its refreshes.
    Clock::time_point NextStart(Clock::time_point frameStart) const;

private:
    int m_Fps;
};

}  // namespace Korvan::App
