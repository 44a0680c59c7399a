#pragma once
// Runs the game without a window at a fixed frame time: either printing each game-state change,
// or with the bot playing levels and printing one line (or JSON object) per level.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/AdSession.h"
#include "app/DataDirectory.h"
#include "content/Startup.h"

namespace Korvan::App {

struct HeadlessOptions {
    int frames = 600;   // without the bot: frames to run
    bool bot = false;
    int levels = 1;     // with the bot: levels to play
    bool json = false;  // with the bot: one JSON object per level
    std::optional<uint32_t> seed;
    Content::ContentOptions content;
    std::optional<DataDirectory> data;  // none: the stores are kept in memory
    std::optional<std::filesystem::path> record;  // a replay of the run is written there
    AdOptions ads;
};

// Exit code: 0, or 1 when the bot could not finish its levels or the replay could not be written.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Korvan::App
