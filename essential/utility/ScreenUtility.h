#pragma once
// Screenshots to numbered files, and a component that would take them on a key (it never does).
#include <cstdint>
#include <string>

#include "platform/engine/World.h"

namespace Korvan::Essential {

class ScreenUtility {
public:
    // The number of the next shot of this world.
    static uint32_t& m_ShotIndex();
    // Saves "Shot_<n>.png" in the directory (created when missing); errors are swallowed.
    static void Snapshot(const std::string& _directory);
};

class ScreenshotBehaviour : public Engine::Behaviour {
public:
    bool On = false;
    void Awake() override { On = false; }
    void Update() override {}
    bool KeyDown() const { return false; }
};

}  // namespace Korvan::Essential
