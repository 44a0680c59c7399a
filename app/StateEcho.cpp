/*
 * Subscribes to the game-state observable on construction and writes a timestamped line to the
 * borrowed stream from the callback, which therefore needs that stream to outlive the object.
 */
#include "app/StateEcho.h"

#include <ostream>

#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "platform/engine/Time.h"

namespace Korvan::App {

StateEcho::StateEcho(std::ostream& out) : m_Out(out) {
    m_Subscriptions.Add(Essential::GameStateObservable::Singleton().GameStateUpdated, this, &StateEcho::OnGameStateUpdated);
}

StateEcho::~StateEcho() = default;

void StateEcho::OnGameStateUpdated(Essential::GameState state) {
    auto* levels = Essential::LevelManager::Singleton();
    char time[32];
    std::snprintf(time, sizeof time, "%8.3f", Engine::Time::timeAsDouble());
    // Without a level manager the level shows as -1.
    m_Out << time << "  " << Essential::GameStateName(state) << "  level=" << (levels ? levels->LevelIndex() : -1)
          << "  score=" << Essential::Score::Singleton().Value() << '\n';
    // Flushed per line, so a run that dies later has already handed over its earlier states.
    m_Out.flush();
}

}  // namespace Korvan::App
