/*
 * Turns deliveries of the slide action into Pressed, Dragged and Released events. One handler
 * serves both phases of the action, so the press state is read from the delivered value and not
 * from the phase. m_Dragging and m_PreviousScreenPos carry the slide between deliveries: the first
 * contact sets both, later ones are measured against the stored position, and a delivery without
 * contact ends the slide.
 */
#include "essential/input/SlideManager.h"

#include "essential/Analytics.h"
#include "essential/input/SlideInput.h"
#include "platform/engine/Screen.h"

namespace Korvan::Essential {

SlideManager::SlideManager() : m_SlideControls(std::make_unique<SlideControls>()) {
    Input::InputAction& action = m_SlideControls->SlideMap().SlideAction();
    action.Performed.Add(this, &SlideManager::OnAction);
    action.Canceled.Add(this, &SlideManager::OnAction);
}

void SlideManager::Enable() {
    if (m_SlideControls) m_SlideControls->Enable();
}
void SlideManager::Disable() {
    if (m_SlideControls) m_SlideControls->Disable();
}

void SlideManager::OnAction(const Input::CallbackContext& context) {
    Analytics::Guarded([&] {
        const SlideInput input = context.ReadValue<SlideInput>();
        if (input.Contact) {
            if (!input.Position.IsFinite()) return;
            if (m_Dragging) {
                // Measured before the stored position is overwritten; the other order would give a
                // zero delta.
                const Engine::Vector2 delta = GetDelta(input.Position);
                if (!delta.IsFinite()) return;
                m_PreviousScreenPos = input.Position;
                Dragged.Invoke(delta);
                return;
            }
            m_Dragging = true;
            m_PreviousScreenPos = input.Position;
            Pressed.Invoke();
            return;
        }
        // A release always ends the slide, whatever position comes with it.
        if (input.Position.IsFinite()) m_PreviousScreenPos = input.Position;
        if (m_Dragging) {
            m_Dragging = false;
            Released.Invoke();
        }
    });
}

Engine::Vector2 SlideManager::GetDelta(Engine::Vector2 screenPos) const {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    // At 1440 x 1920 the factor is 0.75 / 0.5625 = 1.333, so 144 pixels across give 0.1 * 1.333 =
    // 0.133, the same as 144 / 1080.
    const float factor = (w / h) / 0.5625f;
    return {(screenPos.x - m_PreviousScreenPos.x) / w * factor, (screenPos.y - m_PreviousScreenPos.y) / h * factor};
}

}  // namespace Korvan::Essential
