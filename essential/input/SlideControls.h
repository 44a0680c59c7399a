#pragma once
// The slide input map "SlideControls": map "SlideMap" with the value action "SlideAction", bound
// through the "SlideInput" composite to the mouse (scheme "PC") and the touchscreen ("Mobile").
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input/InputActionAsset.h"

namespace Korvan::Essential {

class ISlideMapActions {
public:
    virtual ~ISlideMapActions() = default;
    virtual void OnSlideAction(const Input::CallbackContext& context) = 0;
};

class SlideControls {
public:
    // Builds the asset from the embedded text; fails (InputActionError) without the map or action.
    SlideControls();
    // The same from another text (tests of a malformed map).
    explicit SlideControls(std::string_view json);
    SlideControls(const SlideControls&) = delete;
    SlideControls& operator=(const SlideControls&) = delete;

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

    class SlideMapActions {
    public:
        explicit SlideMapActions(SlideControls& wrapper) : m_Wrapper(&wrapper) {}
        Input::InputActionMap& Get() const { return *m_Wrapper->m_SlideMap; }
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool Enabled() const { return Get().Enabled(); }
        Input::InputAction& SlideAction() const { return *m_Wrapper->m_SlideMap_SlideAction; }
        operator Input::InputActionMap&() const { return Get(); }
        void SetCallbacks(ISlideMapActions* instance);

    private:
        SlideControls* m_Wrapper;
    };
    SlideMapActions SlideMap() { return SlideMapActions(*this); }

    const Input::InputControlScheme& PCScheme();
    const Input::InputControlScheme& MobileScheme();

private:
    const Input::InputControlScheme& Scheme(int& index, std::string_view name);

    std::unique_ptr<Input::InputActionAsset> m_Asset;
    Input::InputActionMap* m_SlideMap = nullptr;
    ISlideMapActions* m_SlideMapActionsCallbackInterface = nullptr;
    Input::InputAction* m_SlideMap_SlideAction = nullptr;
    int m_PCSchemeIndex = -1;
    int m_MobileSchemeIndex = -1;
};

}  // namespace Korvan::Essential
