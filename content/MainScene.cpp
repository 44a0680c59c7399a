/*
 * Creates the entry scene's entities: the state flow, the level manager, the view with its UI, the
 * ads UI and the asset tree. The tree is filled with templates before the level files are read.
 */
#include "content/MainScene.h"

#include "content/AdsUi.h"
#include "content/GameTemplates.h"
#include "content/LevelAssets.h"
#include "content/Startup.h"
#include "content/UiCanvas.h"
#include "essential/EntryGameStateFlow.h"
#include "essential/LevelManager.h"
#include "essential/View.h"
#include "game/AssetTree.h"

namespace Korvan::Content {

void BuildMainScene(const std::filesystem::path& contentDir) {
    using namespace Engine;
    Entity::Create("EntryGameStateFlow")->AddComponent<Essential::EntryGameStateFlow>();
    auto* levels = Entity::Create("LevelManager")->AddComponent<Essential::LevelManager>();
    levels->LevelMode = Essential::LevelMode::Scene;
    levels->MinRandomLevelIndex = 1;
    Entity* view = Entity::Create("View");
    view->AddComponent<Essential::View>();
    BuildUiCanvas(*view);
    BuildAdsUi(contentDir);
    auto* tree = Entity::Create("AssetTree")->AddComponent<Game::AssetTree>();
    BuildGameTemplates(*tree);
    // Must follow BuildGameTemplates: clusters are matched to templates by name, and with an empty
    // tree each level would be refused.
    LevelLibrary::Singleton().Load(contentDir, c_LevelCount, *tree);
}

}  // namespace Korvan::Content
