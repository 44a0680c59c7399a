#pragma once
// Bindings and control schemes of an input-action asset.
#include <string>
#include <vector>

namespace Korvan::Input {

struct InputBinding {
    std::string name;
    std::string id;
    // A control path ("<Mouse>/position") or, for a composite head, the composite's name.
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;  // binding groups (control scheme names), separated by ';'
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    // Whether `group` is one of this binding's groups.
    bool InGroup(const std::string& group) const;
};

struct InputDeviceRequirement {
    std::string devicePath;  // "<Mouse>"
    bool isOptional = false;
    bool isOR = false;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> devices;
};

}  // namespace Korvan::Input
