#pragma once
// The gameplay templates: one balloon cluster per cluster type, the bomb and its explosion, the
// score pop-up, the cloud, the end zone with its curves, stars and platforms, and the burst sound.
#include <string>
#include <vector>

namespace Korvan::Game {
class AssetTree;
}

namespace Korvan::Content {

// The cluster types, as in the template names "BalloonCluster_" + type.
const std::vector<std::string>& ClusterTypes();

// Builds every template (inactive, outside the scenes) and registers it in `tree`.
void BuildGameTemplates(Game::AssetTree& tree);

}  // namespace Korvan::Content
