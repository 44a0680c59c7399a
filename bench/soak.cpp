// A long session in one world: the bot plays N levels (default 2000) headless, and the time and
// memory of the first and the last block of 200 levels are compared in the same run. A game that
// slows down or grows as it is played shows a ratio above 1.
//
//   korvan_bench_soak [--levels N] [--block B] [--seed S]
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/BotPlay.h"
#include "essential/DelayTimer.h"
#include "essential/GameStateObservable.h"
#include "platform/engine/Debug.h"

using namespace Korvan;
using Clock = std::chrono::steady_clock;

namespace {
// CPU time of this thread: other work on the machine does not read as a slowdown of the game.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    int levels = 2000, block = 200;
    uint32_t seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--levels")) levels = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--block")) block = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<uint32_t>(std::atol(argv[i + 1]));
    }
    if (block <= 0 || levels < 2 * block) {
        std::fprintf(stderr, "soak: --levels must be at least twice --block\n");
        return 2;
    }
    Engine::Debug::SetEchoToStderr(false);
    Engine::World world;
    App::HeadlessGame game;
    game.seed = seed;
    game.contentDir = KORVAN_BENCH_CONTENT_DIR;
    App::BootHeadlessGame(world, game);

    struct Block {
        double seconds = 0;  // wall
        double cpu = 0;
        long frames = 0;
        long rssKb = 0;
        size_t entities = 0, routines = 0, handlers = 0, timerSlots = 0;  // what could pile up
    };
    auto census = [&world](Block& b) {
        b.entities = world.EntityCount();
        b.routines = world.GetScheduler().RunningCount();
        auto& o = Essential::GameStateObservable::Singleton();
        b.handlers = o.GameStateUpdated.Count();
        for (int s = 0; s <= 18; ++s)
            if (auto* e = o.EventOf(static_cast<Essential::GameState>(s))) b.handlers += e->Count();
        if (auto* host = world.FindObjectOfType<Essential::BehaviourTimer>(true)) b.timerSlots = host->GetEntity().Components().size();
    };
    std::vector<Block> blocks;
    auto blockStart = Clock::now();
    double cpuStart = CpuSeconds();
    long framesAtStart = 0;
    long framesNow = 0;
    int done = 0;
    const App::BotPlayResult run = App::PlayWithBot(
        world, levels,
        [&](const App::LevelResult&) {
            if (++done % block) return;
            const auto now = Clock::now();
            const double cpu = CpuSeconds();
            blocks.push_back({std::chrono::duration<double>(now - blockStart).count(), cpu - cpuStart, framesNow - framesAtStart, ResidentKb()});
            census(blocks.back());
            blockStart = now;
            cpuStart = cpu;
            framesAtStart = framesNow;
        },
        [&](const App::BotPlayResult& sofar) { framesNow = sofar.frames; });
    if (run.stalled || static_cast<int>(run.levels.size()) < levels) {
        std::fprintf(stderr, "soak: the bot finished %zu of %d levels %s\n", run.levels.size(), levels, run.reason.c_str());
        return 1;
    }
    const Block& first = blocks.front();
    const Block& last = blocks.back();
    // Per frame, so a block of longer levels does not read as a slowdown.
    const double firstPerFrame = first.cpu / static_cast<double>(first.frames);
    const double lastPerFrame = last.cpu / static_cast<double>(last.frames);
    std::printf("levels %d in blocks of %d\n", levels, block);
    for (size_t i = 0; i < blocks.size(); ++i)
        std::printf("  block %2zu: %7.3f s wall, %7.3f s cpu, %7ld frames, %6.2f us cpu/frame, rss %ld kB, entities %zu, routines %zu, "
                    "state handlers %zu, timer host slots %zu\n",
                    i + 1, blocks[i].seconds, blocks[i].cpu, blocks[i].frames, 1e6 * blocks[i].cpu / static_cast<double>(blocks[i].frames),
                    blocks[i].rssKb, blocks[i].entities, blocks[i].routines, blocks[i].handlers, blocks[i].timerSlots);
    std::printf("last/first cpu time per frame: %.3f\n", lastPerFrame / firstPerFrame);
    std::printf("rss growth first->last block: %ld kB\n", last.rssKb - first.rssKb);
    return 0;
}
