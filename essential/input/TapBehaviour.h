#pragma once
// The player's taps as an event (Tapped), read while the component is enabled.
#include <memory>

#include "essential/input/TapManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Korvan::Essential {

class TapBehaviour : public Engine::Behaviour {
public:
    TapBehaviour() = default;
    // A copy builds its own manager when it wakes.
    TapBehaviour(const TapBehaviour& o) : Engine::Behaviour(o) {}

    Engine::Event<> Tapped;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Tap_Pressed();

    TapManager* Manager() const { return m_TapManager.get(); }

private:
    std::unique_ptr<TapManager> m_TapManager;
};

}  // namespace Korvan::Essential
