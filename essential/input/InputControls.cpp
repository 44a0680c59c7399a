/*
 * Wraps one input action asset and forwards calls to it. Once the asset is disposed, the
 * forwarding calls do nothing or return an empty result, while asking for a control scheme throws.
 * Scheme lookups share one helper, which remembers the position found in an index owned by each
 * scheme.
 */
#include "essential/input/InputControls.h"

namespace Korvan::Essential {

InputControls::InputControls(std::string name, std::string_view json)
    : m_Asset(Input::InputActionAsset::FromJson(json)), m_Name(std::move(name)) {}
InputControls::InputControls(std::string name, const nlohmann::json& document)
    : m_Asset(Input::InputActionAsset::FromDocument(document)), m_Name(std::move(name)) {}

std::optional<Input::InputBinding> InputControls::BindingMask() const { return m_Asset ? m_Asset->BindingMask() : std::nullopt; }
void InputControls::SetBindingMask(std::optional<Input::InputBinding> mask) {
    if (m_Asset) m_Asset->SetBindingMask(std::move(mask));
}
std::optional<std::vector<Input::PointerKind>> InputControls::Devices() const {
    return m_Asset ? m_Asset->Devices() : std::nullopt;
}
void InputControls::SetDevices(std::optional<std::vector<Input::PointerKind>> devices) {
    if (m_Asset) m_Asset->SetDevices(std::move(devices));
}
const std::vector<Input::InputControlScheme>& InputControls::ControlSchemes() const {
    // Static because the function returns a reference: the empty list has to outlive the call when
    // there is no asset.
    static const std::vector<Input::InputControlScheme> none;
    return m_Asset ? m_Asset->ControlSchemes() : none;
}
bool InputControls::Contains(const Input::InputAction& action) const { return m_Asset && m_Asset->Contains(action); }
std::vector<Input::InputAction*> InputControls::GetEnumerator() const {
    return m_Asset ? m_Asset->Actions() : std::vector<Input::InputAction*>{};
}
void InputControls::Enable() {
    if (m_Asset) m_Asset->Enable();
}
void InputControls::Disable() {
    if (m_Asset) m_Asset->Disable();
}

const Input::InputControlScheme& InputControls::Scheme(int& index, std::string_view scheme) {
    // Checked before the cached index is used, since an index found earlier means nothing without
    // the asset's list.
    if (!m_Asset) throw Input::InputActionError(m_Name + ": the asset has been disposed.");
    // -1 means not found so far. If "Mobile" is at position 1, the first call stores 1 and later
    // calls skip the name search. This relies on the asset's schemes keeping their order.
    if (index == -1) index = m_Asset->FindControlSchemeIndex(scheme);
    if (index < 0) throw Input::InputActionError("Input actions '" + m_Name + "': no control scheme '" + std::string(scheme) + "'.");
    return m_Asset->ControlSchemes()[static_cast<size_t>(index)];
}
const Input::InputControlScheme& InputControls::PCScheme() { return Scheme(m_PCSchemeIndex, "PC"); }
const Input::InputControlScheme& InputControls::MobileScheme() { return Scheme(m_MobileSchemeIndex, "Mobile"); }

}  // namespace Korvan::Essential
