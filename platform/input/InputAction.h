#pragma once
// An input action: a named value fed by its bindings, with started / performed / canceled
// callbacks.
//
//  - Value: started, then performed, when a bound control first actuates; performed on each later
//    change of a bound control; canceled (with no value) when every bound control is back at rest.
//  - Button: started and performed when the bound button is pressed, canceled when it is released.
//  - PassThrough: performed on every change of a bound control.
// An action hears only changes made while it is enabled. Disabling an action returns it to
// waiting without a callback.
#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/Event.h"
#include "platform/engine/Exception.h"

namespace Korvan::Input {

class InputAction;
class InputActionMap;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// An action's asset text or use was wrong; the message says which asset, map and element.
class InputActionError : public Korvan::Exception {
public:
    using Korvan::Exception::Exception;
};

struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    std::any value;  // empty on cancel
    double time = 0;

    // The value as T; T's default when there is none (a canceled action). A value of another
    // type is an InputActionError.
    template <class T>
    T ReadValue() const {
        if (!value.has_value()) return T{};
        if (const T* v = std::any_cast<T>(&value)) return *v;
        ThrowWrongType(typeid(T));
    }
    // A button reading: the value is a pressed button (float >= 0.5 or true).
    bool ReadValueAsButton() const;

private:
    [[noreturn]] void ThrowWrongType(const std::type_info& wanted) const;
};

class InputAction {
public:
    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return m_Name; }
    const std::string& Id() const { return m_Id; }
    InputActionType Type() const { return m_Type; }
    const std::string& ExpectedControlType() const { return m_ExpectedControlType; }
    const std::string& Processors() const { return m_Processors; }
    const std::string& Interactions() const { return m_Interactions; }
    void SetDetails(std::string expectedControlType, std::string processors, std::string interactions);
    InputActionMap& Map() const { return m_Map; }
    InputActionPhase Phase() const { return m_Enabled ? m_Phase : InputActionPhase::Disabled; }
    bool Enabled() const { return m_Enabled; }
    void Enable();
    void Disable();

    Engine::Event<const CallbackContext&> Started;
    Engine::Event<const CallbackContext&> Performed;
    Engine::Event<const CallbackContext&> Canceled;

    // The input system: a bound control of this action changed to `value`.
    void Drive(std::any value, bool actuated, double time);

private:
    // False when the action was disabled or destroyed by a handler.
    bool Fire(const Engine::Event<const CallbackContext&>& event, InputActionPhase phase, std::any value, double time);

    InputActionMap& m_Map;
    std::string m_Name, m_Id;
    InputActionType m_Type;
    std::string m_ExpectedControlType, m_Processors, m_Interactions;
    bool m_Enabled = false;
    InputActionPhase m_Phase = InputActionPhase::Waiting;
    uint64_t m_Handle = 0;  // the input system's key for this action while enabled
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace Korvan::Input
