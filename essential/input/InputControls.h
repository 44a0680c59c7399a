#pragma once
// What every generated input-map wrapper offers, whatever its map: the asset built from the
// embedded JSON, what is forwarded to it, and the "PC" and "Mobile" control schemes looked up
// once. SlideControls and TapControls add their map and action.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionAsset.h"

namespace Korvan::Essential {

class InputControls {
public:
    InputControls(const InputControls&) = delete;
    InputControls& operator=(const InputControls&) = delete;

    // Null after Dispose.
    Input::InputActionAsset* Asset() const { return m_Asset.get(); }

    std::optional<Input::InputBinding> BindingMask() const;
    void SetBindingMask(std::optional<Input::InputBinding> mask);
    std::optional<std::vector<Input::PointerKind>> Devices() const;
    void SetDevices(std::optional<std::vector<Input::PointerKind>> devices);
    const std::vector<Input::InputControlScheme>& ControlSchemes() const;
    bool Contains(const Input::InputAction& action) const;
    std::vector<Input::InputAction*> GetEnumerator() const;
    void Enable();
    void Disable();

    const Input::InputControlScheme& PCScheme();
    const Input::InputControlScheme& MobileScheme();

protected:
    // Builds the asset; fails (InputActionError) on a malformed text.
    InputControls(std::string name, std::string_view json);
    // The same from a text parsed already (the embedded one, parsed once for the process).
    InputControls(std::string name, const nlohmann::json& document);
    ~InputControls() = default;
    void DisposeAsset() { m_Asset.reset(); }

    // Moves `current` from its three callbacks (started, performed, canceled) to `instance`.
    template <class I>
    static void SwapCallbacks(Input::InputAction& action, I*& current, I* instance,
                              void (I::*method)(const Input::CallbackContext&)) {
        if (current) {
            action.Started.Remove(current, method);
            action.Performed.Remove(current, method);
            action.Canceled.Remove(current, method);
        }
        current = instance;
        if (instance) {
            action.Started.Add(instance, method);
            action.Performed.Add(instance, method);
            action.Canceled.Add(instance, method);
        }
    }

    std::unique_ptr<Input::InputActionAsset> m_Asset;

private:
    const Input::InputControlScheme& Scheme(int& index, std::string_view scheme);

    std::string m_Name;
    int m_PCSchemeIndex = -1;
    int m_MobileSchemeIndex = -1;
};

}  // namespace Korvan::Essential
