#include "game/Shared.h"

#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"

namespace Korvan::Game {

bool Shared::IsPin(const Engine::Collider* other) {
    return other && other->IsAlive() && other->GetEntity().Layer() == Engine::LayerMask::NameToLayer(c_PinLayer);
}

}  // namespace Korvan::Game
