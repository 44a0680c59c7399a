#pragma once
// The device's back key (Escape on the desktop). The window reports a press between frames; the
// frame that follows sees the key go down once, however many presses came in between.
namespace Korvan::Engine {

class BackKey {
public:
    // Between frames (the window's event pump): the next frame sees the key go down.
    static void Press();
    // The key went down this frame.
    static bool GetDown();
};

}  // namespace Korvan::Engine
