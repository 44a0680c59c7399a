/*
 * Moves one input action through its phases and tells its listeners. Enabling registers the action
 * with the input system and keeps the handle; Drive then takes each new control value, updates the
 * phase and sends a context through Fire to the handlers of one event. Handlers run in the middle
 * of Drive, so the phase is set before each call.
 */
#include "platform/input/InputAction.h"

#include <memory>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputSystem.h"

namespace Korvan::Input {

bool CallbackContext::ReadValueAsButton() const {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. Only an exact
    // float or bool counts, so a double of 1.0 reads as not pressed.
    if (const float* f = std::any_cast<float>(&value)) return *f >= 0.5f;
    if (const bool* b = std::any_cast<bool>(&value)) return *b;
    return false;
}

void CallbackContext::ThrowWrongType(const std::type_info& wanted) const {
    const std::string name = action ? action->Map().Name() + "/" + action->Name() : std::string("(no action)");
    throw InputActionError("Cannot read a value of type " + std::string(wanted.name()) + " from the action '" + name +
                           "', whose value is of type " + value.type().name() + ".");
}

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type)
    : m_Map(map), m_Name(std::move(name)), m_Id(std::move(id)), m_Type(type) {}

InputAction::~InputAction() {
    if (m_Enabled) InputSystem::RemoveEnabledAction(m_Handle);
    *m_Alive = false;
}

void InputAction::SetDetails(std::string expectedControlType, std::string processors, std::string interactions) {
    m_ExpectedControlType = std::move(expectedControlType);
    m_Processors = std::move(processors);
    m_Interactions = std::move(interactions);
}

void InputAction::Enable() {
    if (m_Enabled) return;
    m_Enabled = true;
    m_Phase = InputActionPhase::Waiting;
    m_Handle = InputSystem::AddEnabledAction(*this);
}

void InputAction::Disable() {
    if (!m_Enabled) return;
    m_Enabled = false;
    m_Phase = InputActionPhase::Waiting;
    InputSystem::RemoveEnabledAction(m_Handle);
}

bool InputAction::Fire(const Engine::Event<const CallbackContext&>& event, InputActionPhase phase, std::any value,
                       double time) {
    CallbackContext context{this, phase, std::move(value), time};
    // This copy keeps the flag readable after a handler destroys the action; m_Enabled is read
    // only if the flag is still true.
    const std::shared_ptr<bool> alive = m_Alive;
    event.Invoke(context);
    // A handler may have disabled or even destroyed this action.
    return *alive && m_Enabled;
}

void InputAction::Drive(std::any value, bool actuated, double time) {
    if (!m_Enabled) return;
    switch (m_Type) {
        case InputActionType::Value:
        case InputActionType::Button:
            if (m_Type == InputActionType::Button) {
                // A button is judged by its value, not by the caller's flag: 0.3 passed with
                // actuated true counts as released.
                const CallbackContext probe{this, m_Phase, value, time};
                actuated = probe.ReadValueAsButton();
                if (actuated && m_Phase != InputActionPhase::Waiting) return;  // still held
            }
            if (actuated) {
                if (m_Phase == InputActionPhase::Waiting) {
                    m_Phase = InputActionPhase::Started;
                    // The value is copied here because Performed still needs it. Going on after
                    // false would touch a destroyed action or overwrite the Waiting phase set by
                    // Disable.
                    if (!Fire(Started, InputActionPhase::Started, value, time)) return;
                }
                m_Phase = InputActionPhase::Performed;
                Fire(Performed, InputActionPhase::Performed, std::move(value), time);
            } else if (m_Phase != InputActionPhase::Waiting) {
                m_Phase = InputActionPhase::Waiting;
                Fire(Canceled, InputActionPhase::Canceled, {}, time);
            }
            break;
        case InputActionType::PassThrough:
            // The actuated flag is ignored, so a return to rest is also reported as Performed.
            m_Phase = InputActionPhase::Performed;
            Fire(Performed, InputActionPhase::Performed, std::move(value), time);
            break;
    }
}

}  // namespace Korvan::Input
