#include "essential/EntryGameStateFlow.h"

#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"

namespace Korvan::Essential {

void EntryGameStateFlow::Awake() {
    SingletonComponent::Awake();
    GameStateObservable::Singleton().Initialized.Add(this, &EntryGameStateFlow::OnInitialized);
    GameStateInfo::Singleton().Update(GameState::Startup);
    Engine::World::Current().DontDestroyOnLoad(GetEntity());
}

void EntryGameStateFlow::Start() { GameStateInfo::Singleton().Update(GameState::Initialized); }

void EntryGameStateFlow::OnDestroy() {
    SingletonComponent::OnDestroy();
    GameStateObservable::Singleton().Initialized.Remove(this, &EntryGameStateFlow::OnInitialized);
}

void EntryGameStateFlow::OnInitialized() { GameStateInfo::Singleton().LazyUpdate(GameState::Restart, c_RestartDelay); }

}  // namespace Korvan::Essential
