#pragma once
// Turns the tap action into a Pressed event. One per TapBehaviour, each with its own tap map.
#include <memory>

#include "essential/input/TapControls.h"
#include "platform/engine/Event.h"

namespace Korvan::Essential {

class TapManager {
public:
    TapManager();
    TapManager(const TapManager&) = delete;
    TapManager& operator=(const TapManager&) = delete;

    void Enable();
    void Disable();
    // The tap action's performed callback: raises Pressed, without reading the value.
    void OnAction(const Input::CallbackContext& context);

    TapControls* Controls() const { return m_TapControls.get(); }

    Engine::Event<> Pressed;

private:
    std::unique_ptr<TapControls> m_TapControls;
};

}  // namespace Korvan::Essential
