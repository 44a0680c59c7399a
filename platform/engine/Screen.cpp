/*
 * Keeps the screen's size, safe area, orientation and density in one state per world, which S()
 * looks up on each call, so what is set in one world doesn't show in another. SetSize overwrites
 * the safe area and orientation, so custom values for these have to be set after it.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    Rect safe{0, 0, 1080, 1920};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    float dpi = 420;
};
ScreenState& S() { return World::Current().Context<ScreenState>(); }
}  // namespace
int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
Rect Screen::safeArea() { return S().safe; }
ScreenOrientation Screen::orientation() { return S().orientation; }
float Screen::dpi() { return S().dpi; }
Screen::Metrics Screen::metrics() {
    const ScreenState& s = S();
    return {s.width, s.height, s.dpi};
}
void Screen::SetSize(int width, int height) {
    S().width = width;
    S().height = height;
    S().safe = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // 1920 x 1080 gives LandscapeLeft; a square screen counts as portrait.
    S().orientation = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::SetSafeArea(Rect area) { S().safe = area; }
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
}  // namespace Korvan::Engine
