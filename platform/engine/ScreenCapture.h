#pragma once
// Captures the screen to a PNG file. The renderer installs the capture function; without one
// (headless) capturing fails.
#include <filesystem>
#include <functional>

namespace Korvan::Engine {

class ScreenCapture {
public:
    using Capturer = std::function<bool(const std::filesystem::path&)>;
    static void SetCapturer(Capturer capturer);
    // False when there is no renderer or the file could not be written.
    static bool CaptureScreenshot(const std::filesystem::path& file);
};

}  // namespace Korvan::Engine
