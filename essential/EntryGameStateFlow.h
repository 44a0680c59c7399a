#pragma once
// Starts the game-state machine: Startup when it wakes, Initialized when it starts, Restart 0.02 s
// after Initialized.
#include "essential/SingletonComponent.h"
#include "platform/engine/Event.h"

namespace Korvan::Essential {

class EntryGameStateFlow : public SingletonComponent<EntryGameStateFlow> {
public:
    static constexpr int c_ExecutionOrder = -200;
    static constexpr float c_RestartDelay = 0.02f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnInitialized();

private:
    Engine::Subscription m_InitializedSubscription;
};

}  // namespace Korvan::Essential
