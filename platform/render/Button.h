#pragma once
// A clickable user-interface control: a press and a release on its rectangle (on the same
// button, by the same pointer) raise onClick. The canvas system hit-tests the presses; a press
// that lands on a button never reaches the game's input.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Korvan::Render {
class UiSystem;
}

namespace Korvan::Engine {

class Button : public Behaviour {
public:
    Event<>& onClick() { return m_OnClick; }
    // A control that is not interactable still takes the press (the game does not see it) but
    // does not click.
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool b) { m_Interactable = b; }
    // Held down by a pointer right now (the renderer darkens it).
    bool pressed() const { return m_Pressed; }

    // Raises onClick when active, enabled and interactable (what a completed press does).
    void Click();

private:
    friend class Korvan::Render::UiSystem;
    Event<> m_OnClick;
    bool m_Interactable = true;
    bool m_Pressed = false;
};

}  // namespace Korvan::Engine
