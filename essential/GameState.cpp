/*
 * Decides which game-state changes are accepted and announces them. GameStateInfo holds the
 * current state and one slot for a delayed state; an accepted Update stores the new state, empties
 * the slot and passes the state to GameStateObservable, which notifies the subscribers. LazyUpdate
 * fills the slot and starts a DelayTimer, whose callback comes back through Update.
 */
#include "essential/GameStateInfo.h"
#include "platform/engine/World.h"
#include "essential/GameStateObservable.h"
#include "essential/DelayTimer.h"

namespace Korvan::Essential {

std::string_view GameStateName(GameState s) {
    static constexpr std::string_view names[] = {"None",    "Startup", "Initialized", "GamePlay",     "Restart",
                                                 "Restore", "Ready",   "Playing",     "Lose",         "Lost",
                                                 "Over",    "Pause",   "Win",         "Won",          "Accomplished",
                                                 "Upgrade", "Replay",  "Purchasing",  "Exit"};
    // The enum value is the table index, so the names must keep the order of GameState: 6 gives
    // "Ready", while -1 and 19 give "Unknown".
    auto i = static_cast<int32_t>(s);
    return i >= 0 && i <= 18 ? names[i] : std::string_view("Unknown");
}

GameStateObservable& GameStateObservable::Singleton() { return Engine::World::Current().Context<GameStateObservable>(); }

Engine::Event<>* GameStateObservable::EventOf(GameState s) {
    switch (s) {
        case GameState::Startup: return &Startup;
        case GameState::Initialized: return &Initialized;
        case GameState::GamePlay: return &GamePlay;
        case GameState::Restart: return &Restart;
        case GameState::Restore: return &Restore;
        case GameState::Ready: return &Ready;
        case GameState::Playing: return &Playing;
        case GameState::Lose: return &Lose;
        case GameState::Lost: return &Lost;
        case GameState::Over: return &Over;
        case GameState::Pause: return &Pause;
        case GameState::Win: return &Win;
        case GameState::Won: return &Won;
        case GameState::Accomplished: return &Accomplished;
        case GameState::Upgrade: return &Upgrade;
        case GameState::Replay: return &Replay;
        case GameState::Purchasing: return &Purchasing;
        case GameState::Exit: return &Exit;
        default: return nullptr;
    }
}

void GameStateObservable::Update(GameState gameState) {
    if (Engine::Event<>* e = EventOf(gameState); e && e->HasSubscribers()) e->Invoke();
    if (GameStateUpdated.HasSubscribers()) GameStateUpdated.Invoke(gameState);
}

GameStateInfo& GameStateInfo::Singleton() { return Engine::World::Current().Context<GameStateInfo>(); }

void GameStateInfo::Update(GameState state) {
    // If the pending state was applied directly before its timer fired, the slot is None by then
    // and the timer's call ends here.
    if (state == GameState::None) return;
    // With Restart pending, Win is dropped but Restart passes, which is how the timer's own
    // request gets through.
    if (m_LazyState != GameState::None && state != m_LazyState) return;
    if (state == State) return;
    // State and slot are settled before anyone is notified, so a subscriber can request a further
    // change from its handler, as EntryGameStateFlow does on Initialized.
    State = state;
    m_LazyState = GameState::None;
    GameStateObservable::Singleton().Update(state);
}

void GameStateInfo::LazyUpdate(GameState state, float delay) {
    if (!(delay >= 0) || m_LazyState != GameState::None || state == State) return;
    // Pending before the timer starts, as a zero delay fires inside Create. Without a timer (its
    // host has gone) nothing would ever apply the state, so it must not stay pending and block
    // every later request.
    m_LazyState = state;
    const bool started = static_cast<bool>(
        DelayTimer::Create(delay, Engine::Callback<>(this, static_cast<void (GameStateInfo::*)()>(&GameStateInfo::LazyUpdate))));
    if (!started && m_LazyState == state) m_LazyState = GameState::None;
}

void GameStateInfo::LazyUpdate() { Update(m_LazyState); }

}  // namespace Korvan::Essential
