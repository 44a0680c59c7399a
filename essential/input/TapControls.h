#pragma once
// The tap input map "TapControls": map "TapMap" with the button action "TapAction", bound to the
// mouse press (scheme "PC") and the touchscreen press ("Mobile").
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "essential/input/InputControls.h"

namespace Korvan::Essential {

class ITapMapActions {
public:
    virtual ~ITapMapActions() = default;
    virtual void OnTapAction(const Input::CallbackContext& context) = 0;
};

class TapControls : public InputControls {
public:
    // Builds the asset from the embedded text; fails (InputActionError) without the map or action.
    TapControls();
    explicit TapControls(std::string_view json);

    static std::string_view Json();

    void Dispose();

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

private:
    void FindMapAndAction();
    Input::InputActionMap* m_TapMap = nullptr;
    ITapMapActions* m_TapMapActionsCallbackInterface = nullptr;
    Input::InputAction* m_TapMap_TapAction = nullptr;
};

}  // namespace Korvan::Essential
