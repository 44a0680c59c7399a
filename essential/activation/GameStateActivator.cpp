/*
 * Switches scene objects or components according to whether the game state is in a configured
 * list. State events and the first check in Start both go through the virtual Show, which calls
 * the virtual Activate with the result. The base Show delays switching on through a timer;
 * BehaviourActivator replaces it to skip the timer.
 */
#include "essential/activation/GameStateActivator.h"

#include <algorithm>

#include "essential/Analytics.h"
#include "essential/DelayTimer.h"
#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"

namespace Korvan::Essential {

void GameStateActivator::Awake() {
    Analytics::Guarded([&] { AddEventListeners(); });
}
void GameStateActivator::Start() {
    // The subscription reports updates only, so the state already in force has to be applied once
    // here.
    Analytics::Guarded([&] { Show(GameStateInfo::Singleton().State); });
}
void GameStateActivator::OnDestroy() {
    // Unsubscribing waits for destruction, not disabling: an EntityActivator that has switched its
    // own entity off still needs the event that switches it on again.
    Analytics::Guarded([&] { RemoveEventListeners(); });
}

void GameStateActivator::AddEventListeners() {
    m_StateSubscription = Engine::Subscription(GameStateObservable::Singleton().GameStateUpdated,
                                               Engine::Callback<GameState>(this, &GameStateActivator::OnGameStateUpdated));
}
void GameStateActivator::RemoveEventListeners() { m_StateSubscription.Reset(); }

void GameStateActivator::OnGameStateUpdated(GameState s) {
    Analytics::Guarded([&] { Show(s); });
}

bool GameStateActivator::Lists(GameState s) const {
    return GameStates && std::find(GameStates->begin(), GameStates->end(), s) != GameStates->end();
}

void GameStateActivator::Show(GameState s) {
    if (Lists(s))
        DelayTimer::Create(c_ShowDelay, Engine::Callback<>(this, &GameStateActivator::ActivateLater));
    else
        Activate(false);
}

void GameStateActivator::ActivateLater() {
    Analytics::Guarded([&] { Activate(true); });
}

void GameStateActivatorChild::Show() { GetEntity().SetActive(CanShow()); }

void EntityActivator::Awake() {
    // The base Awake makes the state subscription; without this call the override would drop it.
    GameStateActivator::Awake();
    Analytics::Guarded([&] { FindAllChildren(); });
}

void EntityActivator::OnEnable() {
    Analytics::Guarded([&] { ShowChildren(); });
}

void EntityActivator::FindAllChildren() {
    // Cleared first so that a repeated search does not list a child twice.
    m_Children.clear();
    for (auto* c : GetEntity().GetComponentsInChildren<GameStateActivatorChild>(true)) m_Children.emplace_back(c);
}

void EntityActivator::ShowChildren() {
    for (auto& c : m_Children)
        if (c) c->Show();
}

void EntityActivator::Activate(bool active) { GetEntity().SetActive(active); }

void BehaviourActivator::Show(GameState s) { Activate(Lists(s)); }

void BehaviourActivator::Activate(bool active) {
    for (auto& b : Behaviours)
        if (b) b->SetEnabled(active);
}

}  // namespace Korvan::Essential
