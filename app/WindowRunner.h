#pragma once
// The game in a window (or offscreen, for screenshots): the renderer, sound, the mouse or a
// finger as the slide, Escape as the back key, pause on focus loss.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/AdSession.h"
#include "app/DataDirectory.h"
#include "content/Startup.h"

namespace Korvan::App {

struct WindowRunOptions {
    int width = 540;
    int height = 960;
    bool bot = false;
    int frames = 0;  // when > 0: quit after that many frames and print the frame rate
    std::optional<int> fps;  // frames a second at most, 0 for no cap; none: the display's refresh rate
    std::optional<int> samples;  // multisampling of the window's frames (0: none); none: the window's choice
    std::optional<uint32_t> seed;
    Content::ContentOptions content;
    std::optional<DataDirectory> data;  // none: the stores are kept in memory
    std::optional<std::filesystem::path> record;  // a replay of the run is written there
    AdOptions ads;
};

// Plays until the window closes. Exit code 0; 2 when no window can be opened (with the reason),
// also when SDL could only fall back to a driver that shows nothing (a dead X server, say).
int RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err);

// The latest moment a screenshot plays to: an hour of game time (216 000 frames).
constexpr float c_MaxScreenshotAt = 3600.0f;

struct ScreenshotOptions {
    int level = 1;
    float at = 0;  // seconds of game time after start-up
    bool bot = false;
    std::filesystem::path out;
    int width = 540;
    int height = 960;
    std::optional<uint32_t> seed;
    Content::ContentOptions content;
    AdOptions ads;  // no --consent: the privacy dialog stays up
    bool inspector = false;       // the ad inspector drawn over the last frame
    bool sceneInspector = false;  // the scene inspector (with the colliders drawn) over the last frame
    bool exitDialog = false;      // the back key pressed twice half a second before the end
};

// Plays a replay back in a window at its recorded frame times, checking it as it goes.
// Exit code 0 on a match, 1 on a mismatch, 2 when no window can be opened or the file is refused.
int RunReplayWindow(const std::filesystem::path& file, const Content::ContentOptions& content, std::ostream& out, std::ostream& err);

// Renders offscreen (no display needed) and saves one PNG. Exit code 0, or 1 with the reason;
// SIGINT or SIGTERM stops it with 128 + the signal and writes nothing.
int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Korvan::App
