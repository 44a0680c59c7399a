#pragma once
// The screen the game is shown on: size in pixels, safe area, orientation. Set by the app's window
// (or by tests); the headless default is a 1080 x 1920 portrait phone.
#include "platform/engine/Math.h"

namespace Korvan::Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int width();
    static int height();
    // Origin at the bottom left, in pixels.
    static Rect safeArea();
    static ScreenOrientation orientation();
    static float dpi();
    // Size and density from one look-up of the world's screen, for code that reads them each frame.
    struct Metrics {
        int width, height;
        float dpi;
    };
    static Metrics metrics();

    // Sets the size; the safe area becomes the whole screen and the orientation follows the shape.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetOrientation(ScreenOrientation o);
    static void SetDpi(float dpi);
};

}  // namespace Korvan::Engine
