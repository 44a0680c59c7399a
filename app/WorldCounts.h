#pragma once
// What a world is running, counted for the scene inspector.
namespace Korvan::Engine {
class World;
}

namespace Korvan::App {

struct WorldCounts {
    int entities = 0;         // every entity the world owns, templates included
    int sceneEntities = 0;    // in the loaded scenes (persistent one included)
    int activeEntities = 0;   // of those, active in the hierarchy
    int timers = 0;           // delay and repeat timers
    int routines = 0;
    int tweens = 0;           // alive, sequences' children included
    int colliders = 0;        // in the physics world
};

WorldCounts CountWorld(Engine::World& world);

}  // namespace Korvan::App
