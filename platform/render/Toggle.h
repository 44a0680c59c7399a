#pragma once
// An on/off user-interface control. A click (press and release on it, through the canvas system)
// flips it; every change of the state raises onValueChanged with the new state. An optional
// graphic (the check mark) is shown only while it is on.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/render/Image.h"

namespace Korvan::Engine {

class Toggle : public Behaviour {
public:
    bool isOn() const { return m_IsOn; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& onValueChanged() { return m_OnValueChanged; }

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool b) { m_Interactable = b; }
    Image* graphic() const { return m_Graphic.Get(); }
    void SetGraphic(Image* image);

    // Flips the state when active, enabled and interactable (what a completed press does).
    void Click();

private:
    void ShowGraphic();

    bool m_IsOn = false;
    bool m_Interactable = true;
    Ref<Image> m_Graphic;
    Event<bool> m_OnValueChanged;
};

}  // namespace Korvan::Engine
