#pragma once
// The content's gameplay templates, built on a headless test world at level index 10.
#include <string>

#include "content/GameTemplates.h"
#include "essential/LevelManager.h"
#include "essential/input/SlideInputComposite.h"
#include "game/AssetTree.h"
#include "game/BalloonClusterBehaviour.h"
#include "tests/game/GameWorld.h"

namespace Korvan::Testing {

class TemplateWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Essential::SlideInputComposite::Register();
        tree = Engine::Entity::Create("AssetTree")->AddComponent<Game::AssetTree>();
        Content::BuildGameTemplates(*tree);
        levels = Engine::Entity::Create("LevelManager")->AddComponent<Essential::LevelManager>();
        levels->SetLevelIndex(10);
    }
    Game::BalloonClusterBehaviour* Template(const std::string& type) {
        for (auto& t : tree->BalloonClusterTemplates)
            if (t->GetEntity().Name() == "BalloonCluster_" + type) return t.Get();
        return nullptr;
    }
    Game::AssetTree* tree = nullptr;
    Essential::LevelManager* levels = nullptr;
};

}  // namespace Korvan::Testing
