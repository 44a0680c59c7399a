#pragma once
// The event hub of the game state: one event per state, then GameStateUpdated.
#include "essential/GameState.h"
#include "platform/engine/Event.h"

namespace Korvan::Engine {
struct ContextAccess;
}

namespace Korvan::Essential {

class GameStateObservable {
public:
    static GameStateObservable& Singleton();

    Engine::Event<> Startup, Initialized, GamePlay, Restart, Restore, Ready, Playing, Lose, Lost, Over, Pause, Win, Won,
        Accomplished, Upgrade, Replay, Purchasing, Exit;
    Engine::Event<GameState> GameStateUpdated;

    // The parameterless event of a state from Startup to Exit; null for any other value.
    Engine::Event<>* EventOf(GameState state);

    // Raises the state's own event (if it has subscribers), then GameStateUpdated.
    void Update(GameState gameState);

private:
    friend struct Engine::ContextAccess;
    GameStateObservable() = default;
};

}  // namespace Korvan::Essential
