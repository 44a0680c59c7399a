/*
 * Dispatches one recorded or live input by its kind: pointer kinds go to the input layer with
 * their position and device, the others act on the current world, so that world must be set before
 * the call.
 */
#include "app/TapeEvent.h"

#include "essential/SystemUtility.h"
#include "essential/View.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"

namespace Korvan::App {

void ApplyTapeEvent(const TapeEvent& e) {
    switch (e.kind) {
        case TapeEvent::Kind::Down: Input::PointerDown(e.px, e.device); break;
        case TapeEvent::Kind::Move: Input::PointerMove(e.px, e.device); break;
        case TapeEvent::Kind::Up: Input::PointerUp(e.px, e.device); break;
        case TapeEvent::Kind::Restart:
            // With no View in the world the restart is dropped.
            if (auto* view = Engine::World::Current().FindObjectOfType<Essential::View>()) view->BtnRestart_Click();
            break;
        case TapeEvent::Kind::Pause:
            // Pausing takes two calls, one for the engine's world and one for the game; Resume
            // makes the matching pair in the same order.
            Engine::World::Current().SetApplicationPaused(true);
            Essential::SystemUtility::PauseGame(false);
            break;
        case TapeEvent::Kind::Resume:
            Engine::World::Current().SetApplicationPaused(false);
            Essential::SystemUtility::ResumeGame();
            break;
    }
}

}  // namespace Korvan::App
