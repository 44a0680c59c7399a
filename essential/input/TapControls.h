#pragma once
// The tap input map "TapControls": map "TapMap" with the button action "TapAction", bound to the
// mouse press (scheme "PC") and the touchscreen press ("Mobile").
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input/InputActionAsset.h"

namespace Korvan::Essential {

class ITapMapActions {
public:
    virtual ~ITapMapActions() = default;
    virtual void OnTapAction(const Input::CallbackContext& context) = 0;
};

class TapControls {
public:
    // Builds the asset from the embedded text; fails (InputActionError) without the map or action.
    TapControls();
    explicit TapControls(std::string_view json);
    TapControls(const TapControls&) = delete;
    TapControls& operator=(const TapControls&) = delete;

    static std::string_view Json();

    // Null after Dispose.
    Input::InputActionAsset* Asset() const { return m_Asset.get(); }
    void Dispose();

    std::optional<Input::InputBinding> BindingMask() const;
    void SetBindingMask(std::optional<Input::InputBinding> mask);
    std::optional<std::vector<Input::PointerKind>> Devices() const;
    void SetDevices(std::optional<std::vector<Input::PointerKind>> devices);
    const std::vector<Input::InputControlScheme>& ControlSchemes() const;
    bool Contains(const Input::InputAction& action) const;
    std::vector<Input::InputAction*> GetEnumerator() const;
    void Enable();
    void Disable();

    class TapMapActions {
    public:
        explicit TapMapActions(TapControls& wrapper) : m_Wrapper(&wrapper) {}
        Input::InputActionMap& Get() const { return *m_Wrapper->m_TapMap; }
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool Enabled() const { return Get().Enabled(); }
        Input::InputAction& TapAction() const { return *m_Wrapper->m_TapMap_TapAction; }
        operator Input::InputActionMap&() const { return Get(); }
        void SetCallbacks(ITapMapActions* instance);

    private:
        TapControls* m_Wrapper;
    };
    TapMapActions TapMap() { return TapMapActions(*this); }

    const Input::InputControlScheme& PCScheme();
    const Input::InputControlScheme& MobileScheme();

private:
    const Input::InputControlScheme& Scheme(int& index, std::string_view name);

    std::unique_ptr<Input::InputActionAsset> m_Asset;
    Input::InputActionMap* m_TapMap = nullptr;
    ITapMapActions* m_TapMapActionsCallbackInterface = nullptr;
    Input::InputAction* m_TapMap_TapAction = nullptr;
    int m_PCSchemeIndex = -1;
    int m_MobileSchemeIndex = -1;
};

}  // namespace Korvan::Essential
