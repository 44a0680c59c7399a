/*
 * Keeps an on/off state and its graphic in step, whether a click or code changes it.
 */
#include "platform/render/Toggle.h"

namespace Korvan::Engine {

void Toggle::SetIsOn(bool on) {
    if (on == m_IsOn) return;
    // State and graphic change before the event, so listeners already see the new value.
    SetIsOnWithoutNotify(on);
    m_OnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_IsOn = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Image* image) {
    m_Graphic = Ref<Image>(image);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Image* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

void Toggle::Click() {
    if (IsActiveAndEnabled() && m_Interactable) SetIsOn(!m_IsOn);
}

}  // namespace Korvan::Engine
