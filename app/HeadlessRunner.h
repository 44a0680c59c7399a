#pragma once
// Runs the game without a window at a fixed frame time, printing each game-state change.
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "content/Startup.h"

namespace Korvan::App {

struct HeadlessOptions {
    int frames = 600;
    std::optional<uint32_t> seed;
    Content::ContentOptions content;
};

int RunHeadless(const HeadlessOptions& options, std::ostream& out);

}  // namespace Korvan::App
