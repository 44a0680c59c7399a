#include "essential/input/TapControls.h"

namespace Korvan::Essential {
namespace {
constexpr std::string_view c_Json = R"json({
    "name": "TapControls",
    "maps": [
        {
            "name": "TapMap",
            "id": "91ac4252-92d5-4067-9d32-848393d2e862",
            "actions": [
                {
                    "name": "TapAction",
                    "type": "Button",
                    "id": "e60cac41-640f-488a-a246-6607041c9afd",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": ""
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "f2feec32-5ec2-4bf0-97a2-ab5f48b1aee2",
                    "path": "<Mouse>/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "PC",
                    "action": "TapAction",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "3ec65a8a-0303-4948-b131-53008de95657",
                    "path": "<Touchscreen>/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "Mobile",
                    "action": "TapAction",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "PC",
            "bindingGroup": "PC",
            "devices": [ { "devicePath": "<Mouse>", "isOptional": false, "isOR": false } ]
        },
        {
            "name": "Mobile",
            "bindingGroup": "Mobile",
            "devices": [ { "devicePath": "<Touchscreen>", "isOptional": false, "isOR": false } ]
        }
    ]
})json";
}  // namespace

TapControls::TapControls() : TapControls(c_Json) {}

TapControls::TapControls(std::string_view json) : m_Asset(Input::InputActionAsset::FromJson(json)) {
    m_TapMap = m_Asset->FindActionMap("TapMap", true);
    m_TapMap_TapAction = m_TapMap->FindAction("TapAction", true);
}

std::string_view TapControls::Json() { return c_Json; }

void TapControls::Dispose() {
    m_TapMap = nullptr;
    m_TapMap_TapAction = nullptr;
    m_TapMapActionsCallbackInterface = nullptr;
    m_Asset.reset();
}

std::optional<Input::InputBinding> TapControls::BindingMask() const {
    return m_Asset ? m_Asset->BindingMask() : std::nullopt;
}
void TapControls::SetBindingMask(std::optional<Input::InputBinding> mask) {
    if (m_Asset) m_Asset->SetBindingMask(std::move(mask));
}
std::optional<std::vector<Input::PointerKind>> TapControls::Devices() const {
    return m_Asset ? m_Asset->Devices() : std::nullopt;
}
void TapControls::SetDevices(std::optional<std::vector<Input::PointerKind>> devices) {
    if (m_Asset) m_Asset->SetDevices(std::move(devices));
}
const std::vector<Input::InputControlScheme>& TapControls::ControlSchemes() const {
    static const std::vector<Input::InputControlScheme> none;
    return m_Asset ? m_Asset->ControlSchemes() : none;
}
bool TapControls::Contains(const Input::InputAction& action) const { return m_Asset && m_Asset->Contains(action); }
std::vector<Input::InputAction*> TapControls::GetEnumerator() const {
    return m_Asset ? m_Asset->Actions() : std::vector<Input::InputAction*>{};
}
void TapControls::Enable() {
    if (m_Asset) m_Asset->Enable();
}
void TapControls::Disable() {
    if (m_Asset) m_Asset->Disable();
}

void TapControls::TapMapActions::SetCallbacks(ITapMapActions* instance) {
    Input::InputAction& action = TapAction();
    if (ITapMapActions* previous = m_Wrapper->m_TapMapActionsCallbackInterface) {
        action.Started.Remove(previous, &ITapMapActions::OnTapAction);
        action.Performed.Remove(previous, &ITapMapActions::OnTapAction);
        action.Canceled.Remove(previous, &ITapMapActions::OnTapAction);
    }
    m_Wrapper->m_TapMapActionsCallbackInterface = instance;
    if (instance) {
        action.Started.Add(instance, &ITapMapActions::OnTapAction);
        action.Performed.Add(instance, &ITapMapActions::OnTapAction);
        action.Canceled.Add(instance, &ITapMapActions::OnTapAction);
    }
}

const Input::InputControlScheme& TapControls::Scheme(int& index, std::string_view name) {
    if (!m_Asset) throw Input::InputActionError("TapControls: the asset has been disposed.");
    if (index == -1) index = m_Asset->FindControlSchemeIndex(name);
    if (index < 0)
        throw Input::InputActionError("Input actions 'TapControls': no control scheme '" + std::string(name) + "'.");
    return m_Asset->ControlSchemes()[static_cast<size_t>(index)];
}
const Input::InputControlScheme& TapControls::PCScheme() { return Scheme(m_PCSchemeIndex, "PC"); }
const Input::InputControlScheme& TapControls::MobileScheme() { return Scheme(m_MobileSchemeIndex, "Mobile"); }

}  // namespace Korvan::Essential
