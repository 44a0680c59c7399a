#pragma once
// The content's gameplay templates, built on a headless test world at level index 10.
#include <string>

#include "content/GameTemplates.h"
#include "content/LevelScene.h"
#include "essential/GameStateInfo.h"
#include "essential/LevelManager.h"
#include "essential/input/SlideInputComposite.h"
#include "game/AssetTree.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/PinBehaviour.h"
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
    // The hero rig built and the level under way (Ready, then Playing): the pin, or null.
    Game::PinBehaviour* StartPlaying() {
        Content::BuildHeroRig();
        Frames(2);
        auto& info = Essential::GameStateInfo::Singleton();
        info.Update(Essential::GameState::Ready);
        info.Update(Essential::GameState::Playing);
        return Game::PinBehaviour::Instance();
    }
    Game::AssetTree* tree = nullptr;
    Essential::LevelManager* levels = nullptr;
};

}  // namespace Korvan::Testing
