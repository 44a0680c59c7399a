#pragma once
// Recording a run as it is played, and playing a recording back with its checks.
//
// A run reproduces when it starts alike (seed, level files, screen size, the level reached, fresh
// in-memory stores), gets the same inputs before the same frames and steps by the same frame
// times. The recorder notes those; the player feeds them back and compares the state hash after
// every frame.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "content/Startup.h"
#include "essential/GameState.h"
#include "platform/engine/World.h"

namespace Korvan::App {

// Sets up a world as a recording expects: the seed, in-memory stores starting after level
// `startLevel`, the screen size; then configures and boots it. The world must be current.
void StartReplayWorld(Engine::World& world, const Replay& replay, const Content::ContentOptions& content);

class ReplayRecorder {
public:
    // Call after the world is configured (and its stores opened), before it boots.
    ReplayRecorder(uint32_t seed, const Content::ContentOptions& content);
    // An input that goes before the next step: recorded and handed to the game.
    void Feed(const TapeEvent& e);
    // After each step, with the frame time it was given.
    void AfterStep(Engine::World& world, float dt);
    const Replay& Recording() const { return m_Replay; }

private:
    Replay m_Replay;
    std::vector<TapeEvent> m_Pending;
    Essential::GameState m_Last = Essential::GameState::None;
};

// The outcome of playing a replay back.
struct ReplayVerdict {
    long frames = 0;            // frames played
    long firstMismatch = -1;    // the first frame whose state differs, or -1
    int levelAtMismatch = -1;
    std::vector<LevelCheck> levels;  // as replayed
    bool levelsMatch = false;
    bool Ok() const { return firstMismatch < 0 && levelsMatch; }
};

class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : m_Replay(replay) {}
    bool Done() const { return m_Frame >= static_cast<long>(m_Replay.frames.size()) || m_Verdict.firstMismatch >= 0; }
    // Feeds the next frame's inputs, steps the world by its time and checks the state.
    void Step(Engine::World& world);
    ReplayVerdict Finish();
    float NextFrameTime() const { return m_Replay.frames[static_cast<size_t>(m_Frame)].dt; }

private:
    const Replay& m_Replay;
    long m_Frame = 0;
    ReplayVerdict m_Verdict;
    Essential::GameState m_Last = Essential::GameState::None;
};

// Checks that `replay` can be played here: the same version and the same level files. Empty, or why not.
std::string ReplayRefusal(const Replay& replay, const Content::ContentOptions& content);
// Loads `file` for playing it back; a damaged file or a refused one is said on `err` (nothing then).
std::optional<Replay> LoadReplayToPlay(const std::filesystem::path& file, const Content::ContentOptions& content, std::ostream& err);

// Prints the per-level hashes and the verdict; returns the exit code (0 match, 1 mismatch).
int ReportVerdict(const Replay& replay, const ReplayVerdict& verdict, std::ostream& out, std::ostream& err);

// `korvan replay F --headless`: exit code 0 on a match, 1 on a mismatch, 2 when the file is refused.
int RunReplayHeadless(const std::filesystem::path& file, const Content::ContentOptions& content, std::ostream& out, std::ostream& err);

}  // namespace Korvan::App
