#pragma once
// The per-level list of clusters: which templates, in which order (top first), at which scale.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace Korvan::Game {

class BalloonClusterBehaviour;

struct BalloonClusterSetting {
    Engine::Ref<BalloonClusterBehaviour> BalloonClusterTemplate;
    float Scale = 1.0f;
};

struct LevelSettingAsset {
    std::string Name;  // where it came from, for messages
    std::vector<BalloonClusterSetting> BalloonClusterSettings;
};

}  // namespace Korvan::Game
