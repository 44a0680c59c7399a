#include "platform/engine/ScreenCapture.h"

namespace Korvan::Engine {
namespace {
ScreenCapture::Capturer& Current() {
    static ScreenCapture::Capturer c;
    return c;
}
}  // namespace
void ScreenCapture::SetCapturer(Capturer capturer) { Current() = std::move(capturer); }
bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) { return Current() ? Current()(file) : false; }
}  // namespace Korvan::Engine
