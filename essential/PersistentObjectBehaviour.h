#pragma once
// Keeps its (root) object alive across scene loads.
#include "platform/engine/World.h"

namespace Korvan::SDK {

class PersistentObjectBehaviour : public Engine::Behaviour {
public:
    void Awake() override {
        if (!GetTransform().Parent()) GetWorld().DontDestroyOnLoad(GetEntity());
    }
};

}  // namespace Korvan::SDK
