/*
 * Keeps the play values in the current world's context, so each accessor returns a reference into
 * whichever world is current at the call.
 */
#include "game/Shared.h"

#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"

namespace Korvan::Game {

namespace {
struct PlayValues {
    float s_LastBalloonClusterY = 0.0f;
    float s_EndHeight = 5.5f;
};
PlayValues& Values() { return Engine::World::Current().Context<PlayValues>(); }
}  // namespace

float& Shared::s_LastBalloonClusterY() { return Values().s_LastBalloonClusterY; }
float& Shared::s_EndHeight() { return Values().s_EndHeight; }

// A null collider, or one no longer alive, counts as not the pin.
bool Shared::IsPin(const Engine::Collider* other) {
    return other && other->IsAlive() && other->GetEntity().Layer() == Engine::LayerMask::NameToLayer(c_PinLayer);
}

}  // namespace Korvan::Game
