#include "content/Startup.h"

#include <string>

#include "ads/xiaomi/MiOauthInitializer.h"
#include "content/ContentWiring.h"
#include "content/LevelScene.h"
#include "content/MainScene.h"
#include "essential/AnalyticsBehaviour.h"
#include "essential/AnalyticsInitializer.h"
#include "essential/Framework.h"
#include "essential/input/SlideInputComposite.h"
#include "essential/screen/ScreenCompatibility.h"
#include "essential/utility/HapticsBehaviour.h"
#include "platform/physics/PhysicsWorld.h"

namespace Korvan::Content {

void ConfigureWorld(Engine::World& world, const ContentOptions& options) {
    std::vector<Engine::SceneDefinition> scenes;
    // Each builder checks what it built: a scene's wiring, and for "Main" the templates too.
    scenes.push_back({"Main", [&world, dir = options.contentDir] {
                          BuildMainScene(dir);
                          CheckTemplateWiring(world);
                          CheckActiveSceneWiring(world);
                      }});
    for (int i = 1; i <= c_LevelCount; ++i)
        scenes.push_back({"Level_" + std::to_string(i), [&world, i] {
                              BuildLevelScene(i);
                              CheckActiveSceneWiring(world);
                          }});
    world.SetBuildList(std::move(scenes));

    world.AddStartupHookBeforeSceneLoad(&Essential::Framework::Lay);
    world.AddStartupHookBeforeSceneLoad(&Essential::SlideInputComposite::Register);
    world.AddStartupHookBeforeSceneLoad(&Essential::ScreenCompatibility::Init);
    // Every level plays in the physics world; made at start-up, its Bullet pools and tables
    // (~0.15 ms of fresh memory) are not paid in the first level's build frame.
    world.AddStartupHookBeforeSceneLoad([&world] { world.System<Engine::PhysicsWorld>(); });

    world.AddStartupHookAfterSceneLoad(&Essential::Internal::AnalyticsInitializer::InitAnalytics);
    world.AddStartupHookAfterSceneLoad(&Essential::AnalyticsBehaviour::Lay);
    world.AddStartupHookAfterSceneLoad(&SDK::HapticsBehaviour::Lay);
    world.AddStartupHookAfterSceneLoad(&Business::Ads::Internal::XiaoMi::MiOauthInitializer::Lay);
}

}  // namespace Korvan::Content
