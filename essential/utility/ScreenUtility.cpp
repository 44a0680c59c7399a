/*
 * Saves screenshots under rising numbers, taken from a counter that belongs to the current world.
 */
#include "essential/utility/ScreenUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/engine/ScreenCapture.h"

namespace Korvan::Essential {

namespace {
// A type of its own, because the world's context is looked up by type.
struct ShotCounter {
    uint32_t next = 0;
};
}  // namespace

uint32_t& ScreenUtility::m_ShotIndex() { return Engine::World::Current().Context<ShotCounter>().next; }

void ScreenUtility::Snapshot(const std::string& dir) {
    try {
        // all_of is true for an empty range, so an empty path is turned away like a blank one.
        if (std::all_of(dir.begin(), dir.end(), [](unsigned char c) { return std::isspace(c); })) return;
        std::filesystem::path path(dir);
        if (!std::filesystem::exists(path)) std::filesystem::create_directories(path);
        // The number is used up before the capture, so a failed shot leaves a gap.
        uint32_t index = m_ShotIndex()++;
        Engine::ScreenCapture::CaptureScreenshot(path / ("Shot_" + std::to_string(index) + ".png"));
    } catch (...) {
        // Screenshots are best effort: a failure is not reported.
    }
}

}  // namespace Korvan::Essential
