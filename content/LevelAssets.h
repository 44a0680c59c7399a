#pragma once
// Level files: content/levels/level_NN.json, each a list of clusters (template name and scale)
// from the top of the column down. Read once at start-up and checked; a refused file keeps its
// level from being played and says why, naming the file and the field.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "game/LevelSettingAsset.h"

namespace Korvan::Game {
class AssetTree;
}

namespace Korvan::Content {

struct LevelAssetError {
    std::string message;  // "<file>: <field>: <what is wrong>"
    std::filesystem::path file;
    std::string detail;  // "<field>: <what is wrong>"
};

using LevelAssetResult = std::variant<std::shared_ptr<Game::LevelSettingAsset>, LevelAssetError>;

// A cluster's scale relative to its template. Outside this range a cluster is a speck or fills
// far more than the column, so the level has nothing to play.
constexpr double c_MinClusterScale = 0.25;
constexpr double c_MaxClusterScale = 2.5;

// Reads and checks one level file; templates are looked up by name in the registry.
LevelAssetResult LoadLevelAsset(const std::filesystem::path& file, const Game::AssetTree& tree);
// Checks the text of a level file; `file` names it in the messages.
LevelAssetResult ParseLevelAsset(std::string_view text, const std::filesystem::path& file, const Game::AssetTree& tree);

std::filesystem::path LevelFile(const std::filesystem::path& contentDir, int levelIndex);

// The levels of this run, by level index.
class LevelLibrary {
public:
    static LevelLibrary& Singleton();
    void Load(const std::filesystem::path& contentDir, int levelCount, const Game::AssetTree& tree);
    // A fresh copy of the level's list (spawning may replace it in memory), or null when refused.
    std::shared_ptr<Game::LevelSettingAsset> Get(int levelIndex) const;
    // Why the level was refused (empty when it was not).
    std::string Error(int levelIndex) const;
    // The refusal itself, null when the level was not refused (or never loaded).
    const LevelAssetError* Refusal(int levelIndex) const;

private:
    std::map<int, LevelAssetResult> m_Levels;
};

}  // namespace Korvan::Content
