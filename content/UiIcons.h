#pragma once
// The user interface's drawn pictures (no image files): white shapes on transparent, anti-aliased,
// tinted by the Image that shows them.
#include <memory>

namespace Korvan::Engine {
class Sprite;
}

namespace Korvan::Content {

inline constexpr int c_IconSize = 128;  // pixels: the usual size, drawn once per process
// A loudspeaker with sound waves (on) or with a cross (off).
std::shared_ptr<Engine::Sprite> SoundIcon(bool on, int size = c_IconSize);
// A phone between vibration marks (on), or struck through (off).
std::shared_ptr<Engine::Sprite> HapticsIcon(bool on, int size = c_IconSize);
// A rectangle with round corners of `radius` pixels, for panels and buttons (stretched by the
// Image; keep the element's aspect near the sprite's).
std::shared_ptr<Engine::Sprite> RoundedPanel(int width, int height, int radius);

}  // namespace Korvan::Content
