#pragma once
// The user-interface component that carries the restart control; survives scene loads.
#include "platform/engine/World.h"

namespace Korvan::Essential {

class View : public Engine::Behaviour {
public:
    void Awake() override;
    // Restart in Accomplished, Restore in Over; nothing in any other state.
    void BtnRestart_Click();
};

}  // namespace Korvan::Essential
