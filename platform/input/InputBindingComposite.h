#pragma once
// Composite bindings: one value made from several part bindings (InputSystem::
// RegisterBindingComposite). A composite type derives from InputBindingComposite<TValue>, holds one
// `int` part index per part (set by the library) and declares its parts:
//
//     static std::vector<InputCompositePart<MyComposite>> Parts() {
//         return {{"button", "Button", &MyComposite::button}, {"position", "Vector2", &MyComposite::position}};
//     }
#include <any>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/InputControl.h"

namespace Korvan::Input {

template <class T>
struct InputCompositePart {
    std::string name;
    std::string layout;  // "Button", "Vector2", "Axis"
    int T::*index;
};

// What a composite reads its parts through. Part indices start at 1.
class InputBindingCompositeContext {
public:
    explicit InputBindingCompositeContext(const std::vector<std::vector<InputControl>>& parts) : m_Parts(parts) {}
    // A part read as a button: any of its controls is pressed.
    bool ReadValueAsButton(int part) const;
    // A part read as a 2D vector: of its controls, the one of largest magnitude.
    Engine::Vector2 ReadVector2(int part) const;
    // A part read as an axis: its largest value (buttons read 0 or 1).
    float ReadFloat(int part) const;
    template <class V>
    V ReadValue(int part) const;

private:
    const std::vector<InputControl>* Part(int part) const;
    const std::vector<std::vector<InputControl>>& m_Parts;
};
template <>
inline bool InputBindingCompositeContext::ReadValue<bool>(int part) const { return ReadValueAsButton(part); }
template <>
inline Engine::Vector2 InputBindingCompositeContext::ReadValue<Engine::Vector2>(int part) const { return ReadVector2(part); }
template <>
inline float InputBindingCompositeContext::ReadValue<float>(int part) const { return ReadFloat(part); }

class InputBindingCompositeBase {
public:
    virtual ~InputBindingCompositeBase() = default;
    virtual std::any ReadValueAsObject(InputBindingCompositeContext& context) = 0;
};

template <class TValue>
class InputBindingComposite : public InputBindingCompositeBase {
public:
    using ValueType = TValue;
    virtual TValue ReadValue(InputBindingCompositeContext& context) = 0;
    std::any ReadValueAsObject(InputBindingCompositeContext& context) override { return ReadValue(context); }
};

}  // namespace Korvan::Input
