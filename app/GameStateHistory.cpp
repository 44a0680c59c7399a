/*
 * Writes each reported game state into a ring slot taken from a running count, so the count alone
 * gives size, total and oldest entry.
 */
#include "app/GameStateHistory.h"

#include "essential/GameStateObservable.h"
#include "platform/engine/World.h"

namespace Korvan::App {

GameStateHistory::GameStateHistory(Engine::World& world) : m_World(world) {
    Engine::World::Scope scope(world);
    m_Subscriptions.Add(Essential::GameStateObservable::Singleton().GameStateUpdated, this, &GameStateHistory::OnGameStateUpdated);
}

// The index must be below Size(). After 70 changes the oldest entry is in slot 70 % 64 = 6.
const GameStateHistory::Entry& GameStateHistory::At(size_t index) const {
    const size_t oldest = m_Count < c_Capacity ? 0 : m_Count % c_Capacity;
    return m_Ring[(oldest + index) % c_Capacity];
}

void GameStateHistory::OnGameStateUpdated(Essential::GameState state) {
    const Engine::TimeState& time = m_World.GetTime();
    m_Ring[m_Count % c_Capacity] = {state, static_cast<float>(time.time), time.frameCount};
    ++m_Count;
}

}  // namespace Korvan::App
