/*
 * Drives the first game states from the component's lifecycle. Awake subscribes to Initialized
 * before Start raises it, so OnInitialized runs within that update and queues Restart.
 */
#include "essential/EntryGameStateFlow.h"

#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"

namespace Korvan::Essential {

void EntryGameStateFlow::Awake() {
    SingletonComponent::Awake();
    m_InitializedSubscription = Engine::Subscription(GameStateObservable::Singleton().Initialized,
                                                     Engine::Callback<>(this, &EntryGameStateFlow::OnInitialized));
    GameStateInfo::Singleton().Update(GameState::Startup);
    GetWorld().DontDestroyOnLoad(GetEntity());
}

void EntryGameStateFlow::Start() { GameStateInfo::Singleton().Update(GameState::Initialized); }

void EntryGameStateFlow::OnDestroy() {
    SingletonComponent::OnDestroy();
    m_InitializedSubscription.Reset();
}

// Until the 0.02 s are over, the pending Restart makes GameStateInfo drop updates to other states.
void EntryGameStateFlow::OnInitialized() { GameStateInfo::Singleton().LazyUpdate(GameState::Restart, c_RestartDelay); }

}  // namespace Korvan::Essential
