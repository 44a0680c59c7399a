#pragma once
// Checks the wiring of what the content builds: every template tree and the roots of the scene
// just built. Each problem is logged as an error naming the template or scene, the component and
// the field ("template 'End': EndBehaviour.Trans is not set"), and returned.
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace Korvan::Content {

std::vector<std::string> CheckTemplateWiring(const Engine::World& world);
std::vector<std::string> CheckActiveSceneWiring(const Engine::World& world);

}  // namespace Korvan::Content
