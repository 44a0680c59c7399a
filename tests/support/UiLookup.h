#pragma once
// Finds a UI element of the current world by name, optionally only under `under`.
#include <string>

#include "platform/engine/Entity.h"
#include "platform/engine/World.h"
#include "platform/render/RectTransform.h"

namespace Korvan::Testing {

inline Engine::Entity* Named(const std::string& name, Engine::Entity* under = nullptr) {
    for (auto* c : Engine::World::Current().FindObjectsOfType<Engine::RectTransform>(true)) {
        Engine::Entity& e = c->GetEntity();
        if (e.Name() != name) continue;
        for (Engine::Transform* t = &e.GetTransform(); t; t = t->Parent())
            if (!under || &t->GetEntity() == under) return &e;
    }
    return nullptr;
}

}  // namespace Korvan::Testing
