#pragma once
// Haptic feedback on Ready (selection), Win (success) and Lose (failure).
#include "platform/engine/Event.h"
#include "platform/engine/InstanceRecord.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {

class HapticsBehaviour : public Engine::Behaviour {
public:
    // The live instance of the current world, or null.
    static HapticsBehaviour* Instance() { return Engine::InstanceRecord<HapticsBehaviour>::Get(); }

    // Start-up hook (after the first scene): attaches one to the framework object.
    static void Lay();

    void Awake() override;
    void OnDestroy() override;
    void OnReady();
    void OnWin();
    void OnLose();

private:
    Engine::Subscriptions m_Subscriptions;
};

}  // namespace Korvan::SDK
