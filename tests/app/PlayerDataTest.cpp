// The player's stores when the data directory cannot be written: the saved progress and
// settings are played with, said once, and the files stay as they were.
#include <gtest/gtest.h>

#include <sstream>

#include "app/DataDirectory.h"
#include "app/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "tests/platform/prefs/TempDirectory.h"

using namespace Korvan;

TEST(PlayerData, AReadOnlyDataDirectoryKeepsTheProgressAndSaysSoOnce) {
    Engine::Debug::SetEchoToStderr(false);
    Tests::TempDirectory dir;
    {
        Engine::World world;
        ASSERT_TRUE(Engine::Prefs::Open(dir / "prefs.sqlite"));
        Engine::Prefs::SetInt("SucceedLevelIndexKey", 6);
        Engine::Prefs::SetInt("SoundOn", 0);
        Engine::Prefs::Close();
    }
    const std::string saved = Tests::ReadBytes(dir / "prefs.sqlite");

    // As root every directory can be written, so the directory is given as one that cannot:
    // what PrepareDataDirectory reports when its probe file cannot be made.
    App::DataDirectory data{dir.Path(), true, "the data directory " + dir.Path().string() + " cannot be written (Read-only file system)", false};
    Engine::World world;
    Engine::Debug::Clear();
    std::ostringstream err;
    {
        App::PlayerDataScope scope(data, err);
        EXPECT_EQ(Engine::Prefs::GetInt("SucceedLevelIndexKey"), 6);
        EXPECT_EQ(Engine::Prefs::GetInt("SoundOn", 1), 0);
        Engine::Prefs::SetInt("SucceedLevelIndexKey", 7);  // a level won this run
        EXPECT_EQ(Engine::Prefs::GetInt("SucceedLevelIndexKey"), 7);
    }
    const std::string said = err.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(dir.Path().string()), std::string::npos) << said;
    EXPECT_NE(said.find("progress will not be saved"), std::string::npos) << said;
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error) + Engine::Debug::Count(Engine::LogType::Warning), 0);
    EXPECT_EQ(Tests::ReadBytes(dir / "prefs.sqlite"), saved) << "the saved progress was changed";
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.sqlite")) << "a file was made in the directory";
}

TEST(PlayerData, AWritableDirectoryIsProbedWithoutALeftover) {
    Tests::TempDirectory dir;
    const App::DataDirectory d = App::PrepareDataDirectory(dir / "sub");
    EXPECT_TRUE(d.usable);
    EXPECT_TRUE(d.writable);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "sub"));
}
