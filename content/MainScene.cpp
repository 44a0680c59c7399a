#include "content/MainScene.h"

#include "essential/EntryGameStateFlow.h"
#include "essential/LevelManager.h"
#include "essential/View.h"

namespace Korvan::Content {

void BuildMainScene() {
    using namespace Engine;
    Entity::Create("EntryGameStateFlow")->AddComponent<Essential::EntryGameStateFlow>();
    auto* levels = Entity::Create("LevelManager")->AddComponent<Essential::LevelManager>();
    levels->LevelMode = Essential::LevelMode::Scene;
    levels->MinRandomLevelIndex = 1;
    Entity::Create("View")->AddComponent<Essential::View>();
}

}  // namespace Korvan::Content
