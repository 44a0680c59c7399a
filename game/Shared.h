#pragma once
// The play values that tie the cluster column, the hero's descent and the end zone together.
#include "essential/SingletonComponent.h"

namespace Korvan::Game {

class Shared : public Essential::SingletonComponent<Shared> {
public:
    // World y of the lowest cluster of the current level (set when spawning ends). The play
    // values belong to the world.
    static float& s_LastBalloonClusterY();
    // Gap between the lowest cluster and the end zone's origin.
    static constexpr float c_EndYOffset = 3.0f;
    // Height of the end zone: the chosen end curve's height + 0.5 (set when the end zone lays out).
    static float& s_EndHeight();
    // The physics layer of the pin's collider; pin triggers accept contacts only from it.
    static constexpr const char* c_PinLayer = "Pin";

    // True when `other` is a collider on the pin's layer.
    static bool IsPin(const Engine::Collider* other);
    // The rule of every pin trigger: accepts the first contact from the pin and marks `entered`;
    // false for any other collider and for every later contact.
    static bool FirstPinContact(bool& entered, const Engine::Collider* other) {
        if (entered || !IsPin(other)) return false;
        entered = true;
        return true;
    }
};

}  // namespace Korvan::Game
