/*
 * Gives the framework its entity and component, new ones on each call.
 */
#include "essential/Framework.h"

namespace Korvan::Essential {
void Framework::Lay() { Engine::Entity::Create("Framework")->AddComponent<Framework>(); }
}  // namespace Korvan::Essential
