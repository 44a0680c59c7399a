/*
 * Keeps the capture function in the current world's state, so installing it serves that world
 * only, and passes on its answer, or false when none is set.
 */
#include "platform/engine/ScreenCapture.h"

#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
struct CaptureState {
    ScreenCapture::Capturer capturer;
};
ScreenCapture::Capturer& Current() { return World::Current().Context<CaptureState>().capturer; }
}  // namespace
void ScreenCapture::SetCapturer(Capturer capturer) { Current() = std::move(capturer); }
bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) { return Current() ? Current()(file) : false; }
}  // namespace Korvan::Engine
