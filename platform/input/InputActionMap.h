#pragma once
// A named set of actions and their bindings, enabled and disabled together.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"
#include "platform/input/InputBinding.h"

namespace Korvan::Input {

class InputActionAsset;

class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return m_Name; }
    const std::string& Id() const { return m_Id; }
    InputActionAsset& Asset() const { return m_Asset; }
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return m_Actions; }
    const std::vector<InputBinding>& Bindings() const { return m_Bindings; }
    // Null when absent, or an InputActionError naming the map and the action.
    InputAction* FindAction(std::string_view name, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    // Every action enabled.
    bool Enabled() const;

    InputAction& AddAction(std::string name, std::string id, InputActionType type);
    void AddBinding(InputBinding binding);

private:
    InputActionAsset& m_Asset;
    std::string m_Name, m_Id;
    std::vector<std::unique_ptr<InputAction>> m_Actions;
    std::vector<InputBinding> m_Bindings;
};

}  // namespace Korvan::Input
