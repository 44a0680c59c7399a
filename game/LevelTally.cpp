#include "game/LevelTally.h"

#include "game/BalloonBehaviour.h"
#include "game/EndBehaviour.h"

namespace Korvan::Game {

LevelTally CountLevel() {
    LevelTally t;
    auto& world = Engine::World::Current();
    for (auto* b : world.FindObjectsOfType<BalloonBehaviour>(true))
        if (b->IsExploded() && !b->IsReplacedByBomb()) ++t.balloons;
    for (auto* s : world.FindObjectsOfType<EndStarModel>(true))
        if (s->m_IsTriggerEntered) ++t.stars;
    for (auto* p : world.FindObjectsOfType<EndPlatformScoreBehaviour>(true))
        if (p->m_IsTriggerEntered) t.multiplier = p->Score();
    return t;
}

}  // namespace Korvan::Game
