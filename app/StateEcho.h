#pragma once
// Prints one line per game-state change: the state, the level index and the score.
#include <iosfwd>

#include "platform/engine/Event.h"
#include "essential/GameState.h"

namespace Korvan::App {

class StateEcho {
public:
    explicit StateEcho(std::ostream& out);
    ~StateEcho();
    StateEcho(const StateEcho&) = delete;
    StateEcho& operator=(const StateEcho&) = delete;

private:
    void OnGameStateUpdated(Essential::GameState state);
    std::ostream& m_Out;

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

}  // namespace Korvan::App
