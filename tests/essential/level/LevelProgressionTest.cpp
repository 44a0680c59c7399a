// Level progression end to end through real scene loads, and levels as data records.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "essential/EntryGameStateFlow.h"
#include "essential/GameStateInfo.h"
#include "essential/LevelIndex.h"
#include "essential/LevelLoaders.h"
#include "essential/LevelManager.h"
#include "platform/engine/Prefs.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
constexpr const char* c_Key = "SucceedLevelIndexKey";

// Entry 0 is the main scene, which sets up the state flow and a manager in Scene mode; the levels
// follow without a setup function. A level's number therefore equals its build index: BuildList(5,
// 1) gives six scenes with Level3 at index 3.
std::vector<SceneDefinition> BuildList(int levels, int minRandom, std::string mainName = "Main") {
    std::vector<SceneDefinition> list;
    list.push_back({mainName, [minRandom] {
                        Entity::Create("Flow")->AddComponent<EntryGameStateFlow>();
                        auto* lm = Entity::Create("LevelManager")->AddComponent<LevelManager>();
                        lm->LevelMode = LevelMode::Scene;
                        lm->MinRandomLevelIndex = minRandom;
                    }});
    for (int i = 1; i <= levels; ++i) list.push_back({"Level" + std::to_string(i), nullptr});
    return list;
}

class LevelProgressionTest : public TestWorld {
protected:
    // Boots the game from the build list. What a test wants stored has to be in Prefs before this
    // call, since the first level is chosen within it.
    void Start(int levels = 5, int minRandom = 1, std::string mainName = "Main") {
        World().SetBuildList(BuildList(levels, minRandom, std::move(mainName)));
        World().Boot();
        Seconds(0.1f);  // Initialized, then Restart 0.02 s later, then the scene load
    }
    // Plays the loaded level to a win or a loss and asks for the next one, as the hero and the
    // restart button would.
    void Finish(bool won) {
        auto& info = GameStateInfo::Singleton();
        info.Update(GameState::Ready);
        info.Update(GameState::Playing);
        info.Update(won ? GameState::Win : GameState::Lose);
        info.Update(won ? GameState::Accomplished : GameState::Over);
        // A win leaves through Restart and a loss through Restore; either one brings the next
        // level, and the frame after it lets the scene load happen before the test reads the
        // level.
        info.Update(won ? GameState::Restart : GameState::Restore);
        Frames(1);
    }
    int Level() const { return LevelManager::Singleton()->LevelIndex(); }
};
}  // namespace

TEST_F(LevelProgressionTest, FirstLaunchStoresZeroAndLoadsLevelOne) {
    Start();
    // The fallback -99 tells a stored 0 from a key that was never written. The stored number is
    // the highest level passed, so 0 stored means level 1 is played.
    EXPECT_EQ(Prefs::GetInt(c_Key, -99), 0);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(World().ActiveSceneName(), "Level1");
}

TEST_F(LevelProgressionTest, AWinAdvancesAndALossRepeats) {
    Start();
    Finish(true);
    EXPECT_EQ(Prefs::GetInt(c_Key), 1);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(World().ActiveSceneIndex(), 2);
    Finish(false);
    EXPECT_EQ(Level(), 2) << "after a loss the same level comes again";
    // A loss leaves the stored index alone, which is why the level stays at 1 + 1 = 2.
    EXPECT_EQ(Prefs::GetInt(c_Key), 1);
}

TEST_F(LevelProgressionTest, OnceAllArePassedLevelsComeAtRandomFromTheTail) {
    // Five passed out of five leaves no next level, so the picks come from the range 3 to 5, both
    // ends included.
    Prefs::SetInt(c_Key, 5);
    Start(5, 3);
    std::set<int> seen;
    // Sixty rounds give each of the three candidates ample chance to turn up, so the final set
    // comparison hardly depends on luck.
    for (int i = 0; i < 60; ++i) {
        int level = Level();
        ASSERT_GE(level, 3);
        ASSERT_LE(level, 5);
        seen.insert(level);
        Finish(i % 2 == 0);
        EXPECT_EQ(Prefs::GetInt(c_Key), 5) << "passing a random level changes nothing stored";
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST_F(LevelProgressionTest, AMinimumRandomIndexBeyondTheLastLevelAlwaysPicksTheLast) {
    Prefs::SetInt(c_Key, 5);
    // A range from 9 to 5 would be empty; the minimum has to give way to the last level, so each
    // pick is 5.
    Start(5, 9);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Level(), 5);
        Finish(true);
    }
}

TEST_F(LevelProgressionTest, AStoredIndexBeyondTheLastLevelKeepsThePlayerPlayingAndKeepsProgress) {
    // A later version with fewer levels: the stored index is above the last one.
    Prefs::SetInt(c_Key, 30);
    // A stored 30 counts as all five passed, so the picks come from 2 to 5. The ten wins must not
    // pull the 30 down to 5.
    Start(5, 2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(Level(), 2);
        EXPECT_LE(Level(), 5);
        Finish(true);
    }
    EXPECT_EQ(Prefs::GetInt(c_Key), 30);
}

TEST_F(LevelProgressionTest, OnlyAMainSceneIsReportedAndLoadsNothing) {
    Start(0, 1);
    EXPECT_TRUE(Debug::Contains(LogType::Error, "At least one Level Scene is required."));
    EXPECT_EQ(Level(), -1);
    EXPECT_EQ(World().ActiveSceneName(), "Main");
    EXPECT_FALSE(Prefs::HasKey(c_Key)) << "nothing is loaded or saved";
}

TEST_F(LevelProgressionTest, AMainSceneWithAnotherNameIsReported) {
    Start(3, 1, "Menu");
    EXPECT_TRUE(Debug::Contains(LogType::Error, "The name of the 0 SceneBuildIndex must be 'Main' in the BuildSettings."));
    EXPECT_EQ(Level(), -1);
}

TEST_F(LevelProgressionTest, AnEmptyBuildListIsReported) {
    // No list was set and nothing booted; asking for the loader is enough to have the empty list
    // reported, hence the unused result.
    LevelSceneLoader::Singleton();
    EXPECT_TRUE(Debug::Contains(LogType::Error, "Main Scene and Level Scenes must be add to BuildSettings."));
    EXPECT_EQ(LevelSceneLoader::Singleton().LoadNextLevelScene(), -1);
}

namespace {
struct Record : ILevelData {
    int id;
    explicit Record(int i) : id(i) {}
};
// Component and container in one, so it can sit on an entity and be handed to the manager. It does
// not own the records its pointers refer to.
class Records : public Behaviour, public ILevelDataContainer {
public:
    std::vector<ILevelData*> data;
    std::vector<ILevelData*> GetAllLevelData() override { return data; }
};
}  // namespace

TEST_F(LevelProgressionTest, LevelsAsDataRecords) {
    Record a{0}, b{1}, c{2};
    Entity* e = Entity::Create("levels");
    auto* records = e->AddComponent<Records>();
    records->data = {&a, &b, &c};
    auto* lm = e->AddComponent<LevelManager>();
    lm->LevelMode = LevelMode::LevelData;
    lm->LevelDataContainer = records;
    Frames(1);  // Start: the loader is initialised and the handlers subscribed
    GameStateInfo::Singleton().Update(GameState::Restart);
    // Records count from 0, so nothing passed is stored as -1, where scene levels, counting from
    // 1, store 0. The level played is again one above: -1 + 1 = 0.
    EXPECT_EQ(Prefs::GetInt(c_Key, -99), -1);
    EXPECT_EQ(lm->LevelIndex(), 0);
    EXPECT_EQ(lm->LevelData(), &a);
    GameStateInfo::Singleton().Update(GameState::Win);
    GameStateInfo::Singleton().Update(GameState::Restart);
    EXPECT_EQ(lm->LevelData(), &b);
}

TEST_F(LevelProgressionTest, DataRecordFaultsAreReported) {
    struct Case {
        std::optional<std::vector<ILevelData*>> data;
        const char* message;
        // Expected level count after Init; a null item is reported but still counted, so two items
        // give 2.
        int count;
    };
    Record a{0};
    const Case cases[] = {{std::nullopt, "AllLevelData can not be null.", 0},
                          {std::vector<ILevelData*>{}, "At least on item in AllLevelData.", 0},
                          {std::vector<ILevelData*>{&a, nullptr}, "Some item of AllLevelData is null.", 2}};
    for (const Case& c : cases) {
        // Without this a message from an earlier case could satisfy the check.
        Debug::Clear();
        LevelDataLoader::Singleton().Init(c.data, 1);
        EXPECT_TRUE(Debug::Contains(LogType::Error, c.message)) << c.message;
        EXPECT_EQ(LevelDataLoader::Singleton().m_LevelCount, c.count) << c.message;
        if (c.count == 0) {
            EXPECT_EQ(LevelDataLoader::Singleton().Load(0), nullptr);
        }
    }
    Entity* e = Entity::Create("no container");
    auto* lm = e->AddComponent<LevelManager>();
    lm->LevelMode = LevelMode::LevelData;
    Frames(1);
    EXPECT_TRUE(Debug::Contains(LogType::Error, "The LevelDataContainer must be inherited from the ILevelDataContainer interface."));
}

TEST_F(LevelProgressionTest, ADuplicateManagerIsReportedButKept) {
    Entity::Create("a")->AddComponent<LevelManager>();
    Ref<LevelManager> second = Entity::Create("b")->AddComponent<LevelManager>();
    Frames(1);
    EXPECT_TRUE(Debug::Contains(LogType::Error, "LevelManager is a Singleton Component."));
    // The Ref would turn false if the second manager had been destroyed; it stays alive, but the
    // singleton is a different object.
    EXPECT_TRUE(second);
    EXPECT_NE(LevelManager::Singleton(), second.Get());
}

TEST_F(LevelProgressionTest, AFaultyDataRecordSetupLoadsAndStoresNothing) {
    struct Case {
        const char* fault;
        bool container;
        std::vector<ILevelData*> data;
        const char* message;
    };
    Record a{0};
    const Case cases[] = {
        {"no container", false, {}, "The LevelDataContainer must be inherited from the ILevelDataContainer interface."},
        {"no records", true, {}, "At least on item in AllLevelData."},
        {"a missing record", true, {&a, nullptr}, "Some item of AllLevelData is null."},
    };
    for (const Case& c : cases) {
        // Emptied first because the assignment below would otherwise build the new world while the
        // old one still exists.
        world.reset();  // a fresh game each time
        world = std::make_unique<Korvan::Engine::World>();
        Prefs::OpenInMemory();
        Debug::Clear();
        Entity* e = Entity::Create("levels");
        auto* lm = e->AddComponent<LevelManager>();
        lm->LevelMode = LevelMode::LevelData;
        if (c.container) {
            auto* records = e->AddComponent<Records>();
            records->data = c.data;
            lm->LevelDataContainer = records;
        }
        Frames(1);
        EXPECT_TRUE(Debug::Contains(LogType::Error, c.message)) << c.fault;
        auto& info = GameStateInfo::Singleton();
        // With a complete setup Restart would load and store, and Win would advance. Checking
        // after each state shows that none of them touches the index, the data or the stored key.
        for (GameState s : {GameState::Restart, GameState::Win, GameState::Restore, GameState::Win}) {
            info.Update(s);
            EXPECT_EQ(lm->LevelIndex(), -1) << c.fault << " at " << GameStateName(s);
            EXPECT_EQ(lm->LevelData(), nullptr) << c.fault;
            EXPECT_FALSE(Prefs::HasKey(c_Key)) << c.fault << " at " << GameStateName(s) << ": nothing is stored";
        }
    }
}
