// Replays: the file keeps what it was given and refuses damage; a recorded bot run replays to
// the same state hashes, at a fixed or an uneven frame time; a changed input is caught at its
// frame; other level files or another version are refused; a pinned recording still replays.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/Bot.h"
#include "app/BotPlay.h"
#include "app/Replay.h"
#include "app/ReplayRun.h"
#include "app/RunSeed.h"
#include "content/LevelAssets.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Screen.h"
#include "platform/services/AnalyticsService.h"

using namespace Korvan;
using App::Replay;
using App::TapeEvent;

namespace {
const Content::ContentOptions c_Content{KORVAN_TEST_CONTENT_DIR};

// The bot plays `levels` levels from a fresh start, each frame `dt(frame)` long, recorded;
// `before(frame, recorder)` may add inputs of its own.
template <class FrameTime>
Replay RecordBot(uint32_t seed, int levels, FrameTime dt, const std::function<void(long, App::ReplayRecorder&)>& before = {}) {
    Engine::Debug::SetEchoToStderr(false);
    Engine::World world;
    App::SeedRun(seed);
    Engine::Prefs::OpenInMemory();
    Services::AnalyticsService::OpenInMemory();
    Engine::Screen::SetSize(1080, 1920);
    Content::ConfigureWorld(world, c_Content);
    App::ReplayRecorder recorder(seed, c_Content);
    world.Boot();
    App::Bot bot;
    bot.Feed = [&](const TapeEvent& e) { recorder.Feed(e); };
    int finished = 0;
    for (long frame = 0; finished < levels && frame < 60L * 240 * levels; ++frame) {
        if (before) before(frame, recorder);
        bot.Tick();
        const float step = dt(frame);
        world.Step(step);
        recorder.AfterStep(world, step);
        finished += static_cast<int>(bot.Consume().size());
    }
    return recorder.Recording();
}

App::ReplayVerdict PlayBack(const Replay& replay) {
    Engine::World world;
    App::StartReplayWorld(world, replay, c_Content);
    App::ReplayPlayer player(replay);
    while (!player.Done()) player.Step(world);
    return player.Finish();
}

std::string Text(const Replay& r) {
    std::ostringstream out;
    App::WriteReplay(out, r);
    return out.str();
}

// A file with `body` and a valid end line: well sealed, so only its contents can be at fault.
std::string Reseal(const std::string& body) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char b : body) h = (h ^ b) * 0x100000001B3ull;
    char end[40];
    std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(h));
    return body + end;
}

const Replay& BotLevel() {
    static const Replay r = RecordBot(7, 1, [](long) { return 1.0f / 60.0f; });
    return r;
}
}  // namespace

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    Replay r;
    r.version = "9.8.7";
    r.content = 0x0123456789abcdefull;
    r.seed = 4000000000u;
    r.width = 540;
    r.height = 960;
    r.startLevel = 3;
    r.frames = {{1.0f / 60, {{TapeEvent::Kind::Down, {270.25f, 320.1f}, Input::PointerKind::Touch}}, 0xdeadbeef},
                {1.0f / 60, {{TapeEvent::Kind::Move, {281.3333f, 320.1f}, Input::PointerKind::Mouse}}, 1},
                {0.0213f, {}, 2},
                {0.0213f, {{TapeEvent::Kind::Up, {281.3333f, 320.1f}, Input::PointerKind::Mouse}, {TapeEvent::Kind::Restart, {}, Input::PointerKind::Mouse}}, 3},
                {0.0213f, {{TapeEvent::Kind::Pause, {}, Input::PointerKind::Mouse}, {TapeEvent::Kind::Resume, {}, Input::PointerKind::Mouse}}, 4}};
    r.levels = {{4, 2, 0xfedcba9876543210ull}};
    std::string error;
    const auto back = App::ParseReplay(Text(r), "t", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, r.version);
    EXPECT_EQ(back->content, r.content);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->width, 540);
    EXPECT_EQ(back->height, 960);
    EXPECT_EQ(back->startLevel, 3);
    ASSERT_EQ(back->frames.size(), r.frames.size());
    for (size_t f = 0; f < r.frames.size(); ++f) {
        EXPECT_EQ(back->frames[f].dt, r.frames[f].dt) << f;  // bit for bit: hex floats
        EXPECT_EQ(back->frames[f].hash, r.frames[f].hash) << f;
        ASSERT_EQ(back->frames[f].inputs.size(), r.frames[f].inputs.size()) << f;
        for (size_t i = 0; i < r.frames[f].inputs.size(); ++i) {
            const TapeEvent &a = back->frames[f].inputs[i], &b = r.frames[f].inputs[i];
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.px.x, b.px.x);
            EXPECT_EQ(a.px.y, b.px.y);
            EXPECT_EQ(a.device, b.device);
        }
    }
    ASSERT_EQ(back->levels.size(), 1u);
    EXPECT_EQ(back->levels[0].level, 4);
    EXPECT_EQ(back->levels[0].frame, 2);
    EXPECT_EQ(back->levels[0].hash, r.levels[0].hash);
}

TEST(ReplayFile, DamagedOrMalformedFilesAreRefusedSayingWhereAndWhat) {
    const std::string good = Text(BotLevel());
    std::string flipped = good;
    flipped[good.size() / 2] = flipped[good.size() / 2] == '1' ? '2' : '1';
    const std::string head = "korvan-replay 1\nversion 1\ncontent 0000000000000000\nseed 1\nscreen 10 10\nstart-level 0\n";
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"another kind of file", "hello\n", "not a korvan replay"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"one byte changed", flipped, "checksum"},
        {"a frame before any dt", Reseal(head + "frame 00000000\n"), "line 7: a frame before any dt line"},
        {"a bad input", Reseal(head + "dt 0x1p-6\ninput jump 1 2 mouse\nframe 00000000\n"), "line 8: unknown input \"jump\""},
        {"a bad pointer", Reseal(head + "dt 0x1p-6\ninput down 1 2 pen\nframe 00000000\n"), "line 8: the pointer must be mouse or touch"},
        {"a short hash", Reseal(head + "dt 0x1p-6\nframe 0000\n"), "line 8: a frame line holds an 8-digit hex hash"},
        {"a bad screen", Reseal("korvan-replay 1\nversion 1\ncontent 0000000000000000\nseed 1\nscreen 0 10\nstart-level 0\n"), "line 5"},
        {"inputs after the last frame", Reseal(head + "dt 0x1p-6\nframe 00000000\ninput restart\n"), "inputs after the last frame"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(App::ParseReplay(c.text, "run.replay", error)) << c.what;
        EXPECT_NE(error.find("run.replay"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayRun, ARecordedBotLevelReplaysToTheSameHashes) {
    const Replay& recorded = BotLevel();
    ASSERT_EQ(recorded.levels.size(), 1u);
    EXPECT_EQ(recorded.levels[0].level, 1);
    std::string error;
    const auto loaded = App::ParseReplay(Text(recorded), "bot.replay", error);  // through the file format
    ASSERT_TRUE(loaded) << error;
    const App::ReplayVerdict verdict = PlayBack(*loaded);
    EXPECT_TRUE(verdict.Ok());
    EXPECT_EQ(verdict.firstMismatch, -1);
    EXPECT_EQ(verdict.frames, static_cast<long>(recorded.frames.size()));
    ASSERT_EQ(verdict.levels.size(), 1u);
    EXPECT_EQ(verdict.levels[0].hash, recorded.levels[0].hash);
}

TEST(ReplayRun, UnevenFrameTimesAsInAWindowReproduceToo) {
    // Frame times as a busy window gives them: 7 to 33 ms, never twice the same in a row.
    const Replay recorded = RecordBot(21, 1, [](long f) { return (7.0f + static_cast<float>((f * 37) % 27)) / 1000.0f; });
    ASSERT_EQ(recorded.levels.size(), 1u);
    std::string error;
    const auto loaded = App::ParseReplay(Text(recorded), "window.replay", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(PlayBack(*loaded).Ok());
}

TEST(ReplayRun, TheWindowGoingToTheBackgroundIsPartOfTheRecording) {
    // Paused for a second in mid-descent, as when the player switches away and back.
    const Replay recorded = RecordBot(7, 1, [](long) { return 1.0f / 60.0f; }, [](long frame, App::ReplayRecorder& r) {
        if (frame == 400) r.Feed({TapeEvent::Kind::Pause, {}, Input::PointerKind::Mouse});
        if (frame == 460) r.Feed({TapeEvent::Kind::Resume, {}, Input::PointerKind::Mouse});
    });
    ASSERT_EQ(recorded.levels.size(), 1u);
    EXPECT_NE(recorded.levels[0].frame, BotLevel().levels[0].frame) << "the pause did not hold the game";
    std::string error;
    const auto loaded = App::ParseReplay(Text(recorded), "paused.replay", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(PlayBack(*loaded).Ok());
}

TEST(ReplayRun, AChangedInputIsReportedAtTheFirstFrameThatDiffers) {
    Replay changed = BotLevel();
    // Nudge the finger in a move halfway through the level: the pin drifts from then on.
    long nudged = -1;
    for (size_t f = changed.frames.size() / 2; f < changed.frames.size() && nudged < 0; ++f)
        for (TapeEvent& e : changed.frames[f].inputs)
            if (e.kind == TapeEvent::Kind::Move) {
                e.px.x += 40;
                nudged = static_cast<long>(f);
                break;
            }
    ASSERT_GE(nudged, 0) << "the bot made no move in the second half";
    const App::ReplayVerdict verdict = PlayBack(changed);
    EXPECT_FALSE(verdict.Ok());
    // The input goes in before frame `nudged` steps; the pin follows the finger within a few frames.
    EXPECT_GE(verdict.firstMismatch, nudged);
    EXPECT_LE(verdict.firstMismatch, nudged + 3);
    EXPECT_EQ(verdict.levelAtMismatch, 1);

    // The command says so, with the frame, and fails.
    const auto file = std::filesystem::temp_directory_path() / ("korvan-changed-" + std::to_string(::getpid()) + ".replay");
    std::string error;
    ASSERT_TRUE(App::SaveReplay(file, changed, error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(App::RunReplayHeadless(file, c_Content, out, err), 1);
    EXPECT_NE(err.str().find("from frame " + std::to_string(verdict.firstMismatch) + " on (level 1)"), std::string::npos) << err.str();
    std::filesystem::remove(file);

    // A hash recorded wrongly on the last frame: the mismatch is that frame.
    Replay lastWrong = BotLevel();
    lastWrong.frames.back().hash ^= 1;
    EXPECT_EQ(PlayBack(lastWrong).firstMismatch, static_cast<long>(lastWrong.frames.size()) - 1);
}

TEST(ReplayRun, OtherLevelFilesOrAnotherVersionAreRefused) {
    const Replay& recorded = BotLevel();
    EXPECT_EQ(App::ReplayRefusal(recorded, c_Content), "");

    // A copy of the content with one level file changed by a byte.
    const auto dir = std::filesystem::temp_directory_path() / ("korvan-replay-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(KORVAN_TEST_CONTENT_DIR) / "levels"))
        std::filesystem::copy_file(f.path(), dir / "levels" / f.path().filename());
    EXPECT_EQ(App::ReplayRefusal(recorded, {dir}), "") << "a faithful copy is the same content";
    const auto level5 = Content::LevelFile(dir, 5);
    std::ofstream(level5, std::ios::app) << ' ';
    const std::string refused = App::ReplayRefusal(recorded, {dir});
    EXPECT_NE(refused.find("other level files"), std::string::npos) << refused;
    std::filesystem::remove_all(dir);

    Replay other = recorded;
    other.version = "0.0.1-other";
    const std::string why = App::ReplayRefusal(other, c_Content);
    EXPECT_NE(why.find("0.0.1-other"), std::string::npos) << why;
    EXPECT_NE(why.find(App::ReplayVersion()), std::string::npos) << why;
}

// A recording made once and kept: when the game's behaviour changes on purpose, record it again
// (the command is in tests/app/replays/README.md) and say so in the commit.
TEST(ReplayRun, ThePinnedRecordingStillReplays) {
    std::string error;
    const auto pinned = App::LoadReplay(KORVAN_TEST_REPLAY_DIR "/bot-levels-1-2-seed-7.replay", error);
    ASSERT_TRUE(pinned) << error;
    ASSERT_EQ(App::ReplayRefusal(*pinned, c_Content), "") << "the version or the level files changed: record the pinned replay again";
    const App::ReplayVerdict verdict = PlayBack(*pinned);
    EXPECT_EQ(verdict.firstMismatch, -1) << "the game plays differently from frame " << verdict.firstMismatch << " (level "
                                         << verdict.levelAtMismatch << ")";
    EXPECT_TRUE(verdict.Ok());
    EXPECT_EQ(verdict.levels.size(), 2u);
}
