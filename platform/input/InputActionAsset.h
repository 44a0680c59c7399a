#pragma once
// An input-action asset: maps of actions with their bindings, and control schemes, built from a
// JSON text:
//
//   { "name": "...", "maps": [ { "name", "id", "actions": [ { "name", "type", "id",
//     "expectedControlType", "processors", "interactions" } ], "bindings": [ { "name", "id", "path",
//     "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite" } ] } ],
//     "controlSchemes": [ { "name", "bindingGroup", "devices": [ { "devicePath", "isOptional",
//     "isOR" } ] } ] }
//
// Map, action and binding entries must name what they are ("name", "id", "type", "path",
// "action"); the rest may be left out.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input/InputActionMap.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputControl.h"

namespace Korvan::Input {

class InputActionAsset {
public:
    InputActionAsset() = default;
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // Throws InputActionError naming the asset (as far as it is known) and what is wrong.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);
    // The same from a text parsed already: a text built into the program is parsed once, not at
    // each asset made from it.
    static std::unique_ptr<InputActionAsset> FromDocument(const nlohmann::json& root);

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return m_Maps; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return m_Schemes; }
    // -1 when absent.
    int FindControlSchemeIndex(std::string_view name) const;
    InputActionMap* FindActionMap(std::string_view name, bool throwIfNotFound = false) const;
    // "Action" or "Map/Action".
    InputAction* FindAction(std::string_view name, bool throwIfNotFound = false) const;
    bool Contains(const InputAction& action) const;
    // Every action of every map, in order.
    std::vector<InputAction*> Actions() const;

    void Enable();
    void Disable();

    // Only bindings in this group take part (composite heads follow their parts); none: all.
    const std::optional<InputBinding>& BindingMask() const { return m_BindingMask; }
    void SetBindingMask(std::optional<InputBinding> mask) { m_BindingMask = std::move(mask); }
    // Only bindings to these devices take part; none: all.
    const std::optional<std::vector<PointerKind>>& Devices() const { return m_Devices; }
    void SetDevices(std::optional<std::vector<PointerKind>> devices) { m_Devices = std::move(devices); }

    InputActionMap& AddMap(std::string name, std::string id);
    void AddControlScheme(InputControlScheme scheme) { m_Schemes.push_back(std::move(scheme)); }

private:
    std::string m_Name;
    std::vector<std::unique_ptr<InputActionMap>> m_Maps;
    std::vector<InputControlScheme> m_Schemes;
    std::optional<InputBinding> m_BindingMask;
    std::optional<std::vector<PointerKind>> m_Devices;
};

}  // namespace Korvan::Input
