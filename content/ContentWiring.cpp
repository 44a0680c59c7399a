/*
 * Runs the engine's wiring check over a list of root entities, logging each problem and collecting
 * it for the caller, so an empty result means nothing was reported.
 */
#include "content/ContentWiring.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Wiring.h"

namespace Korvan::Content {

namespace {
void CheckRoots(const std::vector<Engine::Entity*>& roots, const std::string& kind, std::vector<std::string>& problems) {
    for (const Engine::Entity* root : roots) {
        // A template is labelled by its own root's name, while scene roots share the label passed
        // in.
        const std::string where = kind == "template" ? "template '" + root->Name() + "'" : kind;
        for (std::string& p : Engine::CheckWiring(*root, where)) {
            // Logged before the move below, after which the string's content can't be relied on.
            Engine::Debug::LogError(p);
            problems.push_back(std::move(p));
        }
    }
}
}  // namespace

std::vector<std::string> CheckTemplateWiring(const Engine::World& world) {
    std::vector<std::string> problems;
    CheckRoots(world.TemplateRoots(), "template", problems);
    return problems;
}

std::vector<std::string> CheckActiveSceneWiring(const Engine::World& world) {
    std::vector<std::string> problems;
    CheckRoots(world.RootEntities(world.ActiveSceneHandle()), "scene '" + world.ActiveSceneName() + "'", problems);
    return problems;
}

}  // namespace Korvan::Content
