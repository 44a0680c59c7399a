#pragma once
// One level played once by the bot in a world of its own, and many such plays shared out over
// worker threads. Each play has its own seed, so its outcome does not depend on which thread
// played it or what was played before.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Korvan::App {

struct PlayRecord {
    int level = 0;
    bool finished = false;  // false: the bot stalled or ran out of frames (`lossCause` says which)
    bool won = false;
    int score = 0;
    int stars = 0;
    int multiplier = 0;      // 0 when lost
    double seconds = 0;      // game time from the first touch to the level's end
    std::string lossCause;   // empty when won
};

struct PlayTask {
    int level = 0;
    uint32_t seed = 0;
};

// The seed of play `index` of `level` in a report seeded with `seed`.
uint32_t PlaySeed(uint32_t seed, int level, int index);

PlayRecord PlayLevelOnce(const PlayTask& task, const std::filesystem::path& contentDir);

// Plays every task on `jobs` threads; the result at i belongs to tasks[i]. `onDone` (may be
// empty) is called on the calling thread with the number of plays done so far.
std::vector<PlayRecord> PlayAll(const std::vector<PlayTask>& tasks, int jobs, const std::filesystem::path& contentDir,
                                const std::function<void(size_t done)>& onDone = {});

}  // namespace Korvan::App
