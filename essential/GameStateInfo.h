#pragma once
// The current game state and the rules for changing it.
#include "essential/GameState.h"

namespace Korvan::Engine {
struct ContextAccess;
}

namespace Korvan::Essential {

class GameStateInfo {
public:
    static GameStateInfo& Singleton();

    // Stored without checks or notification; nothing in the game writes it.
    GameState State = GameState::None;

    // Requests an immediate change; dropped when it is None, when a delayed request for another
    // state is pending, or when it is the current state.
    void Update(GameState state);
    // Requests a change after `delay` seconds of game time; only one delayed request at a time.
    void LazyUpdate(GameState state, float delay);
    // The delay timer's callback: applies the pending state.
    void LazyUpdate();

    GameState PendingState() const { return m_LazyState; }

private:
    friend struct Engine::ContextAccess;
    GameStateInfo() = default;
    GameState m_LazyState = GameState::None;
};

}  // namespace Korvan::Essential
