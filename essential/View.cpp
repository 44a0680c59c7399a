/*
 * Keeps the view's entity across scene loads and turns a restart click into a game state update,
 * chosen from the state in force at the time of the click.
 */
#include "essential/View.h"

#include "essential/Analytics.h"
#include "essential/GameStateInfo.h"

namespace Korvan::Essential {

void View::Awake() {
    Analytics::Guarded([&] { GetWorld().DontDestroyOnLoad(GetEntity()); });
}

void View::BtnRestart_Click() {
    Analytics::Guarded([] {
        auto& info = GameStateInfo::Singleton();
        if (info.State == GameState::Accomplished)
            info.Update(GameState::Restart);
        else if (info.State == GameState::Over)
            info.Update(GameState::Restore);
        else
            info.Update(GameState::None);
    });
}

}  // namespace Korvan::Essential
