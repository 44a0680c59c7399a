/*
 * Links haptic presets to the first game controller SDL can open. The constructor starts the
 * subsystem, opens the controller and installs the hook, and the destructor undoes this in
 * reverse. The search runs once, so a controller plugged in later is not picked up.
 */
#include "app/ControllerRumble.h"

#include <SDL.h>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/services/HapticsService.h"

namespace Korvan::App {

ControllerRumble::ControllerRumble(Engine::World& world) : m_World(world) {
    // On failure m_Started stays false, so the destructor does not quit a subsystem that never
    // started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Engine::Debug::Log(std::string("Haptics: no game controllers (") + SDL_GetError() + ")");
        return;
    }
    m_Started = true;
    // A controller that fails to open leaves the pointer null, and the loop tries the next.
    for (int i = 0; i < SDL_NumJoysticks() && !m_Controller; ++i)
        if (SDL_IsGameController(i)) m_Controller = SDL_GameControllerOpen(i);
    if (!m_Controller) return;
    const char* name = SDL_GameControllerName(m_Controller);
    m_Name = name ? name : "a game controller";
    Engine::Debug::Log("Haptics: rumble on " + m_Name);
    SDL_GameController* controller = m_Controller;
    // SetRumbleHook takes no world, so it is called within a scope for m_World, as in the
    // destructor.
    Engine::World::Scope scope(m_World);
    Services::HapticsService::SetRumbleHook([controller](Services::HapticPreset preset) {
        const Services::RumblePattern p = Services::RumbleOf(preset);
        SDL_GameControllerRumble(controller, p.low, p.high, p.milliseconds);
    });
}

// The hook goes before the controller it drives.
ControllerRumble::~ControllerRumble() {
    if (m_Controller) {
        Engine::World::Scope scope(m_World);
        Services::HapticsService::SetRumbleHook({});
        SDL_GameControllerClose(m_Controller);
    }
    if (m_Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace Korvan::App
