// Level files: refused with the file and the field named; a refused level does not crash the
// game and touches nothing saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/GameTemplates.h"
#include "content/LevelAssets.h"
#include "game/AssetTree.h"
#include "platform/engine/Prefs.h"
#include "tests/game/GameWorld.h"

using namespace Korvan;
using Korvan::Testing::GameWorld;

namespace {
// Writes small level files into a temporary folder and checks how they are loaded, alone and in a
// booted game. The loader returns either a level asset or an error, and the first test goes
// through faulty texts and then files that must be accepted. The second boots the game on a folder
// whose first level is refused and checks that the state, the log and the stored progress come out
// right. The folder is made after the base fixture is set up and removed before that is torn down.
class LevelFileTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The process id keeps test programs that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("korvan-levels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "levels");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        GameWorld::TearDown();
    }
    std::filesystem::path Write(int level, const std::string& text) {
        auto file = Content::LevelFile(dir, level);
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is returned. Writing the same level again replaces the earlier text.
        std::ofstream(file) << text;
        return file;
    }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(LevelFileTest, BadFilesAreRefusedNamingTheFileAndTheField) {
    auto* tree = Engine::Entity::Create("AssetTree")->AddComponent<Game::AssetTree>();
    // Has to come before any load, because a cluster's template name is looked up among the
    // templates built here.
    Content::BuildGameTemplates(*tree);
    struct Case {
        const char* text;
        const char* expect;
    };
    // Runs from text that does not parse, through a wrong overall shape, to single fields. The
    // number 253e355 is too large for a double and is refused as bad JSON, while 1e9 parses and
    // fails only on the range.
    const Case cases[] = {
        {"{\"clusters\": [", "(file): is not valid JSON"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_3\", \"scale\": 253e355}]}", "(file): is not valid JSON"},
        {"[]", "(file): must be a JSON object"},
        {"{}", "clusters: is missing"},
        {"{\"clusters\": 3}", "clusters: must be an array"},
        {"{\"clusters\": []}", "clusters: is empty"},
        {"{\"clusters\": [{\"scale\": 1}]}", "clusters[0].template: is missing"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_77\", \"scale\": 1}]}", "clusters[0].template: unknown template"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_3\"}]}", "clusters[0].scale: is missing"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_3\", \"scale\": \"big\"}]}", "clusters[0].scale: must be a number"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_3\", \"scale\": 1}, {\"template\": \"BalloonCluster_1\", \"scale\": 0}]}",
         "clusters[1].scale: must be between 0.25 and 2.5, not 0"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_3\", \"scale\": 1e9}]}", "clusters[0].scale: must be between 0.25 and 2.5, not 1e+09"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_3\", \"scale\": 0.2}]}", "clusters[0].scale: must be between 0.25 and 2.5, not 0.2"},
        {"{\"clusters\": [{\"template\": \"BalloonCluster_3\", \"scale\": 2.6}]}", "clusters[0].scale: must be between 0.25 and 2.5, not 2.6"},
    };
    for (const Case& c : cases) {
        auto file = Write(1, c.text);
        auto result = Content::LoadLevelAsset(file, *tree);
        // Null when the result holds an asset, so a faulty file that was accepted stops the test
        // here.
        auto* error = std::get_if<Content::LevelAssetError>(&result);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_NE(error->message.find(file.string()), std::string::npos) << error->message;
        EXPECT_NE(error->message.find(c.expect), std::string::npos) << error->message;
    }
    // Uses the same tree as the faulty files, which shows that the refusals come from the texts
    // and not from missing templates.
    auto good = Content::LoadLevelAsset(Write(2, "{\"clusters\": [{\"template\": \"BalloonCluster_3_1\", \"scale\": 0.5}]}"), *tree);
    auto* asset = std::get_if<std::shared_ptr<Game::LevelSettingAsset>>(&good);
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ((*asset)->BalloonClusterSettings.size(), 1u);
    EXPECT_FLOAT_EQ((*asset)->BalloonClusterSettings[0].Scale, 0.5f);
    for (const char* edge : {"0.25", "2.5"}) {  // the range includes its ends
        auto r = Content::LoadLevelAsset(Write(3, std::string("{\"clusters\": [{\"template\": \"BalloonCluster_1\", \"scale\": ") + edge + "}]}"), *tree);
        EXPECT_TRUE(std::holds_alternative<std::shared_ptr<Game::LevelSettingAsset>>(r)) << edge;
    }
}

TEST_F(LevelFileTest, ARefusedLevelIsReportedAndTheGameGoesOnWithoutTouchingProgress) {
    // The stored index is that of the last level won, so 0 makes the game start on level 1, the
    // refused one.
    Engine::Prefs::SetInt("SucceedLevelIndexKey", 0);
    // The other levels are all valid, which leaves level 1 as the only file that can be refused.
    for (int i = 2; i <= Content::c_LevelCount; ++i)
        Write(i, "{\"clusters\": [{\"template\": \"BalloonCluster_1\", \"scale\": 1}]}");
    Write(1, "{\"clusters\": [{\"template\": \"BalloonCluster_1\", \"scale\": -2}]}");
    Content::ConfigureWorld(World(), {dir});
    World().Boot();
    Seconds(1.0f);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(State(), Essential::GameState::Restart) << "the refused level never becomes Ready";
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Error, "level 1 cannot be played"));
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Error, "clusters[0].scale"));
    // Neither the refusal nor the second of running may count as a win, so the stored index is
    // still 0.
    EXPECT_EQ(Engine::Prefs::GetInt("SucceedLevelIndexKey"), 0);
}
