// Any text as a level file: refused with a message or accepted; never a crash.
#include <cstdint>
#include <memory>
#include <string_view>

#include "content/GameTemplates.h"
#include "content/LevelAssets.h"
#include "game/AssetTree.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace {
// Built by the first input and reused by the later ones, so the templates are made once per
// process. The World is constructed before the entity is created, and being static it lasts as
// long as the tree pointer does.
Korvan::Game::AssetTree& Tree() {
    static Korvan::Game::AssetTree* tree = [] {
        Korvan::Engine::Debug::SetEchoToStderr(false);
        Korvan::Engine::Prefs::OpenInMemory();
        static Korvan::Engine::World world;
        auto* t = Korvan::Engine::Entity::Create("AssetTree")->AddComponent<Korvan::Game::AssetTree>();
        Korvan::Content::BuildGameTemplates(*t);
        return t;
    }();
    return *tree;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = Korvan::Content::ParseLevelAsset(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", Tree());
    if (auto* asset = std::get_if<std::shared_ptr<Korvan::Game::LevelSettingAsset>>(&result)) {
        if ((*asset)->BalloonClusterSettings.empty()) __builtin_trap();  // an accepted level has clusters
        // Written as !(Scale > 0) so that NaN, which fails the comparison, traps just as zero and
        // negative scales do.
        for (const auto& s : (*asset)->BalloonClusterSettings)
            if (!s.BalloonClusterTemplate || !(s.Scale > 0)) __builtin_trap();
    }
    return 0;
}
