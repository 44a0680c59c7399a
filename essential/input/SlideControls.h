#pragma once
// The slide input map "SlideControls": map "SlideMap" with the value action "SlideAction", bound
// through the "SlideInput" composite to the mouse (scheme "PC") and the touchscreen ("Mobile").
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "essential/input/InputControls.h"

namespace Korvan::Essential {

class ISlideMapActions {
public:
    virtual ~ISlideMapActions() = default;
    virtual void OnSlideAction(const Input::CallbackContext& context) = 0;
};

class SlideControls : public InputControls {
public:
    // Builds the asset from the embedded text; fails (InputActionError) without the map or action.
    SlideControls();
    // The same from another text (tests of a malformed map).
    explicit SlideControls(std::string_view json);

    static std::string_view Json();

    void Dispose();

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

private:
    void FindMapAndAction();
    Input::InputActionMap* m_SlideMap = nullptr;
    ISlideMapActions* m_SlideMapActionsCallbackInterface = nullptr;
    Input::InputAction* m_SlideMap_SlideAction = nullptr;
};

}  // namespace Korvan::Essential
