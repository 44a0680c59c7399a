/*
 * Answers time queries and takes settings for the current world by forwarding to its TimeState, so
 * two worlds keep separate clocks; without a world on the thread, World::Current aborts.
 */
#include "platform/engine/Time.h"

#include <cmath>

#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
TimeState& T() { return World::Current().GetTime(); }
}
float Time::time() { return static_cast<float>(T().time); }
double Time::timeAsDouble() { return T().time; }
// During a fixed step this is the fixed step length, so the same movement code works in
// FixedUpdate and Update.
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
    // World::Step divides by this value, so zero, negative and non-finite input leaves the old
    // one.
    if (std::isfinite(dt) && dt > 0) T().fixedDeltaTime = dt;
}
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0) T().timeScale = scale;
}
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float dt) {
    if (std::isfinite(dt) && dt > 0) T().maximumDeltaTime = dt;
}
int Time::frameCount() { return T().frameCount; }
}  // namespace Korvan::Engine
