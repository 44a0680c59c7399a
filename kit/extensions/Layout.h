#pragma once
// Even spreading of clones round an axis.
#include "platform/engine/Entity.h"
#include "platform/engine/Math.h"

namespace Korvan::SDK::Layout {

// Clones `templateLife` `amount` times and turns clone i about the world position of `transform`
// and `axis` by 360 / amount x i degrees. With `isChild` the clones are children of `transform`
// keeping the template's local values, else roots of the scene. An axis of exactly zero means
// forward. Nothing when `transform` or the template is missing or `amount` is not positive.
void Lay(Engine::Transform* transform, const Engine::Entity* templateLife, int amount, Engine::Vector3 axis, bool isChild);

}  // namespace Korvan::SDK::Layout
