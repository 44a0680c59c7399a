#pragma once
// A recorded run: what it takes to play it again — the seed, the content's identity, the screen,
// the level it started at, every frame's time and every input with its frame — and, to check
// the copy, a state hash per frame and one per finished level. No game state is stored.
//
// The file is text, one record a line:
//   korvan-replay 1
//   version <korvan version>
//   content <hash of the level files, 16 hex digits>
//   seed <n>
//   screen <width> <height>
//   start-level <index of the last level won before the run>
//   dt <seconds as a hex float>                 from this frame on, until the next dt line
//   input <down|move|up> <x> <y> <mouse|touch>  before this frame's step (hex floats)
//   input restart                               the restart button pressed without a pointer (the bot)
//   input pause | input resume                  the window went to the background and back
//   frame <state hash after the step, 8 hex digits>
//   level <level index> <state hash, 16 hex digits>   a level ended in the frame just listed
//   end <FNV-1a of every byte before this line, 16 hex digits>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/TapeEvent.h"

namespace Korvan::App {

struct LevelCheck {
    int level = 0;
    long frame = 0;  // the frame in which it ended
    uint64_t hash = 0;
};

struct ReplayFrame {
    float dt = 0;
    std::vector<TapeEvent> inputs;  // fed before the step
    uint32_t hash = 0;              // after the step
};

struct Replay {
    std::string version;
    uint64_t content = 0;
    uint32_t seed = 0;
    int width = 0, height = 0;
    int startLevel = 0;
    std::vector<ReplayFrame> frames;
    std::vector<LevelCheck> levels;
};

// The version written into recordings; a replay from another version is refused.
std::string ReplayVersion();

// A hash of the level files under `contentDir` (a missing file counts as its absence).
uint64_t ContentHash(const std::filesystem::path& contentDir);

void WriteReplay(std::ostream& out, const Replay& replay);
bool SaveReplay(const std::filesystem::path& file, const Replay& replay, std::string& error);

// The replay in `file`, or nullopt with `error` naming the file, the line and what is wrong.
std::optional<Replay> LoadReplay(const std::filesystem::path& file, std::string& error);
std::optional<Replay> ParseReplay(const std::string& text, const std::string& name, std::string& error);

}  // namespace Korvan::App
