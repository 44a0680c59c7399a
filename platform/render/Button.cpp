/*
 * Raises the click event only while the button can respond.
 */
#include "platform/render/Button.h"

namespace Korvan::Engine {

void Button::Click() {
    if (IsActiveAndEnabled() && m_Interactable) m_OnClick.Invoke();
}

}  // namespace Korvan::Engine
