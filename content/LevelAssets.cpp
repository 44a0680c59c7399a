/*
 * Turns a level file's JSON into a list of cluster templates and scales, or into an error that
 * names the file and the field. Load reads levels 1 to levelCount and keeps either outcome per
 * level; Get, Error and Refusal then only look up what was kept. Template names are resolved
 * against the tree while parsing, so the templates must be registered before Load runs. Checking
 * stops at the first fault, so a file reports one error at a time.
 */
#include "content/LevelAssets.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/World.h"
#include "game/AssetTree.h"
#include "game/BalloonClusterBehaviour.h"
#include "platform/engine/Debug.h"

namespace Korvan::Content {

namespace {
// Keeps the fault in two forms: the message includes the file, for the log, while the detail
// leaves it out for a caller that shows the file name separately.
LevelAssetError Fail(const std::filesystem::path& file, const std::string& field, const std::string& what) {
    return {file.string() + ": " + field + ": " + what, file, field + ": " + what};
}

// The first exact match in list order wins and null entries are skipped. No match gives null,
// which the parser reports as an unknown template.
const Game::BalloonClusterBehaviour* FindTemplate(const Game::AssetTree& tree, const std::string& name) {
    for (const auto& t : tree.BalloonClusterTemplates)
        if (t && t->GetEntity().Name() == name) return t.Get();
    return nullptr;
}
}  // namespace

std::filesystem::path LevelFile(const std::filesystem::path& contentDir, int levelIndex) {
    char name[32];
    // Pads to two digits: 3 gives level_03.json, 12 gives level_12.json. The buffer has room for
    // any int.
    std::snprintf(name, sizeof name, "level_%02d.json", levelIndex);
    return contentDir / "levels" / name;
}

LevelAssetResult LoadLevelAsset(const std::filesystem::path& file, const Game::AssetTree& tree) {
    // Binary mode passes the bytes on without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(file, "(file)", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelAsset(text.str(), file, tree);
}

LevelAssetResult ParseLevelAsset(std::string_view text, const std::filesystem::path& file, const Game::AssetTree& tree) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number out of range
        return Fail(file, "(file)", std::string("is not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) return Fail(file, "(file)", "must be a JSON object");
    auto clusters = doc.find("clusters");
    if (clusters == doc.end()) return Fail(file, "clusters", "is missing");
    if (!clusters->is_array()) return Fail(file, "clusters", "must be an array");
    if (clusters->empty()) return Fail(file, "clusters", "is empty: a level needs at least one cluster");

    auto asset = std::make_shared<Game::LevelSettingAsset>();
    asset->Name = file.filename().string();
    for (size_t i = 0; i < clusters->size(); ++i) {
        const auto& c = (*clusters)[i];
        // The index counts from zero, so a bad scale in the third cluster is reported as
        // clusters[2].scale.
        std::string field = "clusters[" + std::to_string(i) + "]";
        if (!c.is_object()) return Fail(file, field, "must be an object with \"template\" and \"scale\"");
        auto tpl = c.find("template");
        if (tpl == c.end()) return Fail(file, field + ".template", "is missing");
        if (!tpl->is_string()) return Fail(file, field + ".template", "must be a string");
        const Game::BalloonClusterBehaviour* found = FindTemplate(tree, tpl->get<std::string>());
        if (!found) return Fail(file, field + ".template", "unknown template \"" + tpl->get<std::string>() + "\"");
        auto scale = c.find("scale");
        if (scale == c.end()) return Fail(file, field + ".scale", "is missing");
        if (!scale->is_number()) return Fail(file, field + ".scale", "must be a number");
        double s = scale->get<double>();
        // Checked as a double, before narrowing to float. Both ends are allowed: 0.25 and 2.5
        // pass, 2.51 is refused.
        if (!std::isfinite(s) || s < c_MinClusterScale || s > c_MaxClusterScale) {
            std::ostringstream what;
            what << "must be between " << c_MinClusterScale << " and " << c_MaxClusterScale << ", not " << s;
            return Fail(file, field + ".scale", what.str());
        }
        asset->BalloonClusterSettings.push_back({found, static_cast<float>(s)});
    }
    return asset;
}

LevelLibrary& LevelLibrary::Singleton() { return Engine::World::Current().Context<LevelLibrary>(); }

void LevelLibrary::Load(const std::filesystem::path& contentDir, int levelCount, const Game::AssetTree& tree) {
    // emplace below leaves an existing entry alone, so without this a second Load would keep the
    // old results.
    m_Levels.clear();
    for (int i = 1; i <= levelCount; ++i) {
        LevelAssetResult r = LoadLevelAsset(LevelFile(contentDir, i), tree);
        // Logged before r is moved into the map, since e points into r. The loop goes on, so a
        // refused file costs only its own level.
        if (auto* e = std::get_if<LevelAssetError>(&r)) Engine::Debug::LogError("level " + std::to_string(i) + " refused: " + e->message);
        m_Levels.emplace(i, std::move(r));
    }
}

std::shared_ptr<Game::LevelSettingAsset> LevelLibrary::Get(int levelIndex) const {
    auto it = m_Levels.find(levelIndex);
    if (it == m_Levels.end()) return nullptr;
    // Copies the asset itself and not just the shared pointer, so replacing entries in the
    // returned list leaves m_Levels as loaded.
    if (auto* a = std::get_if<std::shared_ptr<Game::LevelSettingAsset>>(&it->second)) return std::make_shared<Game::LevelSettingAsset>(**a);
    return nullptr;
}

// The pointer leads into m_Levels, so it must not be kept across another Load, which clears the
// map.
const LevelAssetError* LevelLibrary::Refusal(int levelIndex) const {
    auto it = m_Levels.find(levelIndex);
    return it == m_Levels.end() ? nullptr : std::get_if<LevelAssetError>(&it->second);
}

// Tells apart two cases for which Refusal gives null: a level never loaded gets a text of its own,
// a playable one an empty string.
std::string LevelLibrary::Error(int levelIndex) const {
    auto it = m_Levels.find(levelIndex);
    if (it == m_Levels.end()) return "level " + std::to_string(levelIndex) + " was not loaded";
    if (auto* e = std::get_if<LevelAssetError>(&it->second)) return e->message;
    return {};
}

}  // namespace Korvan::Content
