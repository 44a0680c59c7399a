#include "app/FramePacer.h"

namespace Korvan::App {

namespace {
constexpr double c_Slack = 0.01;  // share of a period left to the display's own timing
}

FramePacer::Clock::time_point FramePacer::NextStart(Clock::time_point frameStart) const {
    if (m_Fps <= 0) return frameStart;
    const std::chrono::duration<double> period((1.0 - c_Slack) / m_Fps);
    return frameStart + std::chrono::duration_cast<Clock::duration>(period);
}

}  // namespace Korvan::App
