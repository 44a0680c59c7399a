#pragma once
// Shows or hides scene objects (or enables components) by game state. Showing waits 0.02 s;
// hiding is immediate.
#include <optional>
#include <vector>

#include "platform/engine/Event.h"
#include "essential/GameState.h"
#include "platform/engine/World.h"

namespace Korvan::Essential {

class GameStateActivator : public Engine::Behaviour {
public:
    static constexpr float c_ShowDelay = 0.02f;

    // The states in which to show; absent (nullopt) hides in every state.
    std::optional<std::vector<GameState>> GameStates = std::vector<GameState>{GameState::None};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void Show(GameState gameState);
    virtual void Activate(bool active) = 0;
    void OnGameStateUpdated(GameState gameState);
    void AddEventListeners();
    void RemoveEventListeners();

protected:
    bool Lists(GameState s) const;
    void ActivateLater();  // the delayed show's callback

private:
    Engine::Subscription m_StateSubscription;  // removed when this goes
};

// A child object that decides for itself whether it shows when its activator shows.
class GameStateActivatorChild : public Engine::Behaviour {
public:
    virtual bool CanShow() = 0;
    void Show();
};

// Switches its whole scene object.
class EntityActivator final : public GameStateActivator {
public:
    std::vector<Engine::Ref<GameStateActivatorChild>> m_Children;

    void Awake() override;
    void OnEnable() override;
    void Activate(bool active) override;
    void FindAllChildren();
    void ShowChildren();
};

// Enables or disables a list of components, at once.
class BehaviourActivator final : public GameStateActivator {
public:
    std::vector<Engine::Ref<Engine::Component>> Behaviours = {Engine::Ref<Engine::Component>()};

    void Show(GameState gameState) override;
    void Activate(bool active) override;
};

}  // namespace Korvan::Essential
