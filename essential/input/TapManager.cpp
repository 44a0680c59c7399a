/*
 * Subscribes to the performed phase of its own tap controls' action and raises Pressed for each
 * delivery; a canceled action raises nothing, because that phase is not subscribed.
 */
#include "essential/input/TapManager.h"

#include "essential/Analytics.h"

namespace Korvan::Essential {

TapManager::TapManager() : m_TapControls(std::make_unique<TapControls>()) {
    m_TapControls->TapMap().TapAction().Performed.Add(this, &TapManager::OnAction);
}

void TapManager::Enable() {
    if (m_TapControls) m_TapControls->Enable();
}
void TapManager::Disable() {
    if (m_TapControls) m_TapControls->Disable();
}

void TapManager::OnAction(const Input::CallbackContext&) {
    Analytics::Guarded([&] { Pressed.Invoke(); });
}

}  // namespace Korvan::Essential
