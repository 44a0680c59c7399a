/*
 * Tallies the level afresh on each call from the flags the objects carry, so repeated calls never
 * add up.
 */
#include "game/LevelTally.h"

#include "game/BalloonBehaviour.h"
#include "game/EndBehaviour.h"

namespace Korvan::Game {

LevelTally CountLevel() {
    LevelTally t;
    auto& world = Engine::World::Current();
    for (auto* b : world.ObjectsOfType<BalloonBehaviour>(true))
        if (b->IsExploded() && !b->IsReplacedByBomb()) ++t.balloons;
    for (auto* s : world.ObjectsOfType<EndStarModel>(true))
        if (s->m_IsTriggerEntered) ++t.stars;
    // Assigned rather than added: if several platforms were entered, the last one visited sets the
    // multiplier.
    for (auto* p : world.ObjectsOfType<EndPlatformScoreBehaviour>(true))
        if (p->m_IsTriggerEntered) t.multiplier = p->Score();
    return t;
}

}  // namespace Korvan::Game
