#pragma once
// Haptic feedback on Ready (selection), Win (success) and Lose (failure).
#include "platform/engine/World.h"

namespace Korvan::SDK {

class HapticsBehaviour : public Engine::Behaviour {
public:
    static HapticsBehaviour* s_Instance;

    // Start-up hook (after the first scene): attaches one to the framework object.
    static void Lay();

    void Awake() override;
    void OnDestroy() override;
    void OnReady();
    void OnWin();
    void OnLose();
};

}  // namespace Korvan::SDK
