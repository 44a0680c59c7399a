#pragma once
// Haptics on a desktop: while it lives, the world's haptic presets shake the first game
// controller SDL finds (when there is one), through SDL_GameControllerRumble. Without a
// controller nothing changes: presets are still logged and recorded, and the Haptics switch
// still shows and is kept.
#include <string>

struct _SDL_GameController;

namespace Korvan::Engine {
class World;
}

namespace Korvan::App {

class ControllerRumble {
public:
    explicit ControllerRumble(Engine::World& world);
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    bool Connected() const { return m_Controller != nullptr; }
    const std::string& Name() const { return m_Name; }

private:
    Engine::World& m_World;
    _SDL_GameController* m_Controller = nullptr;
    std::string m_Name;
    bool m_Started = false;  // the controller subsystem was started here
};

}  // namespace Korvan::App
