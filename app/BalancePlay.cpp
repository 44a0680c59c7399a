/*
 * Turns a level and a seed into a record of how the bot fared, and spreads many such plays over
 * worker threads. PlayLevelOnce boots a new world, lets PlayWithBot drive it for one level and
 * watches the game state after each frame for the start, the end and the cause of a loss.
 * PlayAll's workers draw task indices from one atomic counter and store their records under a
 * mutex, while the calling thread waits, reports progress and rethrows the first failure.
 */
#include "app/BalancePlay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "app/BotPlay.h"
#include "essential/GameStateInfo.h"
#include "game/BombBehaviour.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"

namespace Korvan::App {

using Essential::GameState;

// Seed, level and index fill separate bits while the index is below 2^20 and the level below 4096:
// 1, 2 and 3 give 0x100200003 before mixing.
uint32_t PlaySeed(uint32_t seed, int level, int index) {
    // splitmix64 over the three numbers: neighbouring plays get unrelated seeds.
    uint64_t z = (static_cast<uint64_t>(seed) << 32) ^ (static_cast<uint64_t>(level) << 20) ^ static_cast<uint64_t>(index);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

namespace {
// The bomb the pin touched, named by its depth so a designer can find it in the level.
std::string BombCause(Engine::World& world) {
    // The sign is flipped because depth grows as y falls: y = -12.4 reads "bomb at depth 12".
    // Rounding lets SummariseLevels count equal causes together.
    for (auto* bomb : world.FindObjectsOfType<Game::BombBehaviour>())
        if (bomb->m_IsTriggerEntered)
            return "bomb at depth " + std::to_string(static_cast<int>(std::lround(-bomb->GetTransform().Position().y)));
    return "unknown";
}
}  // namespace

PlayRecord PlayLevelOnce(const PlayTask& task, const std::filesystem::path& contentDir) {
    Engine::World world;
    BootHeadlessGame(world, {.seed = task.seed,
                             .contentDir = contentDir,
                             .succeededLevels = task.level - 1,
                             .beforeBoot = [](Engine::World&) { Engine::Screen::SetSize(1080, 1920); }});

    PlayRecord record;
    record.level = task.level;
    long startFrame = -1, endFrame = -1;
    std::string cause;
    Bot bot(task.seed);
    auto onFrame = [&](const BotPlayResult& sofar) {
        const GameState state = Essential::GameStateInfo::Singleton().State;
        if (startFrame < 0 && state == GameState::Playing) startFrame = sofar.frames;
        if (endFrame < 0 && (state == GameState::Lose || state == GameState::Win || state == GameState::Over ||
                             state == GameState::Accomplished)) {
            endFrame = sofar.frames;
            // Read on the first frame that shows the end, before the restart loads the level anew
            // and the touched bomb is gone.
            if (state == GameState::Lose || state == GameState::Over) cause = BombCause(world);
        }
    };
    // The first frame of the level the restart loads again is no part of this play.
    BotPlayResult run = PlayWithBot(world, bot, 1, {}, onFrame, BotPlayEnd::OnLastResult);
    if (run.levels.empty()) {
        record.lossCause = run.stalled ? run.reason : "no end within " + std::to_string(run.frames) + " frames";
        return record;
    }
    const LevelResult& r = run.levels.front();
    record.finished = true;
    record.won = r.won;
    record.score = r.score;
    record.stars = r.stars;
    record.multiplier = r.multiplier;
    // Playing first seen at frame 30 and the end at frame 630 give 600 / 60 = 10 seconds.
    if (startFrame >= 0 && endFrame >= startFrame) record.seconds = static_cast<double>(endFrame - startFrame) * c_HeadlessFrame;
    if (!r.won) record.lossCause = cause.empty() ? "unknown" : cause;
    return record;
}

std::vector<PlayRecord> PlayAll(const std::vector<PlayTask>& tasks, int jobs, const std::filesystem::path& contentDir,
                                const std::function<void(size_t done)>& onDone) {
    std::vector<PlayRecord> records(tasks.size());
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    size_t done = 0;
    std::exception_ptr failure;

    auto work = [&] {
        for (size_t i = next++; i < tasks.size(); i = next++) {
            PlayRecord r;
            // An exception that left a thread's function would end the process, so it is kept for
            // the calling thread.
            try {
                r = PlayLevelOnce(tasks[i], contentDir);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                next = tasks.size();  // the others stop after their current play
            }
            // The lock taken in the catch block is released by now, so a failed play also gets
            // here without deadlock.
            std::lock_guard lock(mutex);
            records[i] = std::move(r);
            ++done;
            changed.notify_one();
        }
    };
    // No more threads than tasks: 8 jobs for 3 tasks start 3. An empty list still starts one,
    // which finds nothing to do.
    const int threads = std::clamp(jobs, 1, static_cast<int>(std::max<size_t>(tasks.size(), 1)));
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        size_t reported = 0;
        while (done < tasks.size() && !failure) {
            changed.wait_for(lock, std::chrono::milliseconds(100));
            if (onDone && done != reported) {
                reported = done;
                // Workers need this mutex to store a record, so a slow callback must not hold it.
                lock.unlock();
                onDone(reported);
                lock.lock();
            }
        }
    }
    // The workers use this function's locals by reference, so they must all have ended before it
    // returns or throws.
    for (auto& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
    return records;
}

}  // namespace Korvan::App
