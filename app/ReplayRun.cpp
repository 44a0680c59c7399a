/*
 * Records a run and plays one back, comparing state hashes. ReplayRecorder gathers inputs through
 * Feed and closes a frame with each AfterStep; ReplayPlayer feeds the same inputs, steps by the
 * recorded time and hashes at the same point. Playback depends on equal starting conditions, so
 * LoadReplayToPlay refuses a foreign version or content, and StartReplayWorld restores seed, start
 * level and screen before Boot. Finish then sums up the comparison and ReportVerdict turns it into
 * text and an exit code.
 */
#include "app/ReplayRun.h"

#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "app/RunSeed.h"
#include "app/StateHash.h"
#include "essential/GameStateInfo.h"
#include "essential/LevelManager.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Screen.h"
#include "platform/services/AnalyticsService.h"

namespace Korvan::App {

using Essential::GameState;

namespace {
// The recorder reads the start level under this key and playback writes it back, so both must use
// the same one.
constexpr const char* c_LevelKey = "SucceedLevelIndexKey";

// A level's end is the frame the game reaches Over or Accomplished.
bool LevelEnded(GameState last, GameState now) {
    // The game can stay in an end state for many frames; comparing with the last state counts the
    // level once.
    return now != last && (now == GameState::Over || now == GameState::Accomplished);
}
int CurrentLevel() {
    auto* levels = Essential::LevelManager::Singleton();
    return levels ? levels->LevelIndex() : -1;
}
// Mixes both halves into the 32 bits kept per frame: 0x0000000100000003 becomes 3 ^ 1 = 2. Levels
// keep all 64 bits.
uint32_t Fold(uint64_t h) { return static_cast<uint32_t>(h ^ (h >> 32)); }
std::string Hex64(uint64_t h) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}
}  // namespace

// The world must already exist, as the stores belong to it. They are opened in memory, so playback
// neither reads nor changes the player's own progress.
void StartReplayWorld(Engine::World& world, const Replay& replay, const Content::ContentOptions& content) {
    SeedRun(replay.seed);
    Engine::Prefs::OpenInMemory();
    Services::AnalyticsService::OpenInMemory();
    Engine::Prefs::SetInt(c_LevelKey, replay.startLevel);
    Engine::Screen::SetSize(replay.width, replay.height);
    Content::ConfigureWorld(world, content);
    world.Boot();
}

ReplayRecorder::ReplayRecorder(uint32_t seed, const Content::ContentOptions& content) {
    m_Replay.version = ReplayVersion();
    m_Replay.content = ContentHash(content.contentDir);
    m_Replay.seed = seed;
    m_Replay.width = Engine::Screen::width();
    m_Replay.height = Engine::Screen::height();
    m_Replay.startLevel = Engine::Prefs::GetInt(c_LevelKey, 0);
}

// The event takes effect at once but is stored with the next AfterStep, so it must be fed before
// the step it should influence.
void ReplayRecorder::Feed(const TapeEvent& e) {
    m_Pending.push_back(e);
    ApplyTapeEvent(e);
}

// Call once after each world step, with the same dt, or frames and hashes no longer line up.
void ReplayRecorder::AfterStep(Engine::World& world, float dt) {
    const uint64_t hash = HashGameState(world);
    m_Replay.frames.push_back({dt, std::move(m_Pending), Fold(hash)});
    m_Pending.clear();
    const GameState now = Essential::GameStateInfo::Singleton().State;
    if (LevelEnded(m_Last, now)) m_Replay.levels.push_back({CurrentLevel(), static_cast<long>(m_Replay.frames.size()) - 1, hash});
    m_Last = now;
}

// Needs a recorded frame left at m_Frame. Inputs, step and hash follow the recorder's order;
// hashing at another point would report differences in an identical run.
void ReplayPlayer::Step(Engine::World& world) {
    const ReplayFrame& frame = m_Replay.frames[static_cast<size_t>(m_Frame)];
    for (const TapeEvent& e : frame.inputs) ApplyTapeEvent(e);
    world.Step(frame.dt);
    const uint64_t hash = HashGameState(world);
    const GameState now = Essential::GameStateInfo::Singleton().State;
    if (LevelEnded(m_Last, now)) m_Verdict.levels.push_back({CurrentLevel(), m_Frame, hash});
    m_Last = now;
    // Only the first difference is kept, since later frames usually differ as a consequence.
    // Playback still goes on.
    if (Fold(hash) != frame.hash && m_Verdict.firstMismatch < 0) {
        m_Verdict.firstMismatch = m_Frame;
        m_Verdict.levelAtMismatch = CurrentLevel();
    }
    ++m_Frame;
}

ReplayVerdict ReplayPlayer::Finish() {
    m_Verdict.frames = m_Frame;
    const auto& want = m_Replay.levels;
    const auto& got = m_Verdict.levels;
    // Levels can match only if every frame was played and agreed. Equal counts also keep got[i] in
    // range in the loop, which stops at the first difference.
    m_Verdict.levelsMatch = m_Verdict.firstMismatch < 0 && m_Frame == static_cast<long>(m_Replay.frames.size()) && want.size() == got.size();
    for (size_t i = 0; m_Verdict.levelsMatch && i < want.size(); ++i)
        m_Verdict.levelsMatch = want[i].level == got[i].level && want[i].frame == got[i].frame && want[i].hash == got[i].hash;
    return m_Verdict;
}

// An empty string means the replay may be played.
std::string ReplayRefusal(const Replay& replay, const Content::ContentOptions& content) {
    if (replay.version != ReplayVersion())
        return "it was recorded by korvan " + replay.version + ", this is korvan " + ReplayVersion() + "; replays reproduce only on the version that made them";
    const uint64_t here = ContentHash(content.contentDir);
    if (replay.content != here)
        return "it was recorded with other level files (content " + Hex64(replay.content) + ", " + content.contentDir.string() + " has " +
               Hex64(here) + ")";
    return {};
}

int ReportVerdict(const Replay& replay, const ReplayVerdict& verdict, std::ostream& out, std::ostream& err) {
    for (size_t i = 0; i < verdict.levels.size(); ++i) {
        const LevelCheck& got = verdict.levels[i];
        // The replay may have ended more levels than were recorded; the surplus ones are reported
        // as different.
        const bool same = i < replay.levels.size() && replay.levels[i].hash == got.hash && replay.levels[i].frame == got.frame;
        out << "level " << got.level << " ended at frame " << got.frame << ": state " << Hex64(got.hash) << (same ? " matches" : " DIFFERS")
            << '\n';
    }
    if (verdict.Ok()) {
        out << "replay matches: " << verdict.frames << " frames, " << verdict.levels.size() << " levels\n";
        return 0;
    }
    // Without a differing frame, the fault lies in the list of levels.
    if (verdict.firstMismatch >= 0)
        err << "korvan replay: the game differs from the recording from frame " << verdict.firstMismatch << " on (level "
            << verdict.levelAtMismatch << ")\n";
    else
        err << "korvan replay: the recorded levels (" << replay.levels.size() << ") do not match the replayed ones ("
            << verdict.levels.size() << ")\n";
    return 1;
}

std::optional<Replay> LoadReplayToPlay(const std::filesystem::path& file, const Content::ContentOptions& content, std::ostream& err) {
    std::string error;
    std::optional<Replay> replay = LoadReplay(file, error);
    if (!replay) {
        err << "korvan replay: " << error << '\n';
        return std::nullopt;
    }
    if (std::string why = ReplayRefusal(*replay, content); !why.empty()) {
        err << "korvan replay: refusing " << file.string() << ": " << why << '\n';
        return std::nullopt;
    }
    return replay;
}

int RunReplayHeadless(const std::filesystem::path& file, const Content::ContentOptions& content, std::ostream& out, std::ostream& err) {
    const std::optional<Replay> replay = LoadReplayToPlay(file, content, err);
    // 2 means the replay could not be played at all, while ReportVerdict returns 1 for one that
    // played but differed.
    if (!replay) return 2;
    Engine::World world;
    StartReplayWorld(world, *replay, content);
    ReplayPlayer player(*replay);
    while (!player.Done()) player.Step(world);
    return ReportVerdict(*replay, player.Finish(), out, err);
}

}  // namespace Korvan::App
