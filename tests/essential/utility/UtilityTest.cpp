// Haptics on game states, and numbered screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "essential/Framework.h"
#include "essential/GameStateInfo.h"
#include "essential/utility/HapticsBehaviour.h"
#include "essential/utility/ScreenUtility.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/services/HapticsService.h"
#include "tests/support/TestWorld.h"

using namespace Korvan;
using Korvan::Testing::TestWorld;
using Services::HapticPreset;
using Services::HapticsService;

using UtilityTest = TestWorld;

TEST_F(UtilityTest, HapticsFollowReadyWinAndLoseOnce) {
    // The framework object has to exist first, because the haptics component is looked up on its
    // entity below.
    Essential::Framework::Lay();
    SDK::HapticsBehaviour::Lay();
    SDK::HapticsBehaviour::Lay();  // a second call finds the live instance
    EXPECT_EQ(Essential::Framework::Singleton()->GetEntity().GetComponents<SDK::HapticsBehaviour>().size(), 1u);
    // The history is reached through static calls, so it is emptied to leave only the presets
    // played by the states that follow.
    HapticsService::ClearHistory();
    auto& info = Essential::GameStateInfo::Singleton();
    // Five states give three presets: Ready plays Selection, Win plays Success and Lose plays
    // Failure, while Playing and Restart add nothing.
    for (auto s : {Essential::GameState::Ready, Essential::GameState::Playing, Essential::GameState::Win,
                   Essential::GameState::Restart, Essential::GameState::Lose})
        info.Update(s);
    EXPECT_EQ(HapticsService::History(),
              (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::Success, HapticPreset::Failure}));
}

TEST_F(UtilityTest, SnapshotsAreNumberedFromZeroInTheirDirectory) {
    // The process id keeps parallel test runs out of each other's directory, and the removal
    // clears leftovers from an earlier process that had the same id.
    auto dir = std::filesystem::temp_directory_path() / ("korvan-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Engine::ScreenCapture::SetCapturer([](const std::filesystem::path& p) {
        std::ofstream(p) << "png";
        return true;
    });
    for (int i = 0; i < 3; ++i) Essential::ScreenUtility::Snapshot(dir.string());
    Essential::ScreenUtility::Snapshot("   ");  // blank: nothing, and no number used
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::filesystem::exists(dir / ("Shot_" + std::to_string(i) + ".png"))) << i;
    // The index holds the next number to use: shots 0, 1 and 2 leave it at 3, and the blank
    // directory has not moved it.
    EXPECT_EQ(Essential::ScreenUtility::m_ShotIndex(), 3u);
    Engine::ScreenCapture::SetCapturer([](const std::filesystem::path&) -> bool { throw std::runtime_error("no disk"); });
    EXPECT_NO_THROW(Essential::ScreenUtility::Snapshot(dir.string())) << "errors are swallowed";
    std::filesystem::remove_all(dir);
}
