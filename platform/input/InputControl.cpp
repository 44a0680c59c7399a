/*
 * Turns a control path into the concrete controls it names, first choosing devices from the
 * prefix, then the kind of control from what is left. The match is exact and case-sensitive, and
 * an unknown prefix or control gives an empty list.
 */
#include "platform/input/InputControl.h"

namespace Korvan::Input {

std::vector<InputControl> ResolveControlPath(std::string_view path) {
    auto device = [&](std::string_view prefix) { return path.substr(0, prefix.size()) == prefix; };
    std::vector<PointerKind> devices;
    std::string_view control;
    if (device("<Mouse>/")) {
        devices = {PointerKind::Mouse};
        control = path.substr(8);
    } else if (device("<Touchscreen>/")) {
        devices = {PointerKind::Touch};
        control = path.substr(14);
        if (control.substr(0, 13) == "primaryTouch/") control = control.substr(13);
    } else if (device("<Pointer>/")) {
        devices = {PointerKind::Mouse, PointerKind::Touch};
        control = path.substr(10);
    } else {
        return {};
    }
    ControlKind kind;
    // leftButton exists for the mouse alone, so "<Pointer>/leftButton" names nothing, while
    // "<Pointer>/press" gives two Button controls, the mouse's first and then the touchscreen's.
    if (control == "position")
        kind = ControlKind::Position;
    else if (control == "press" || (control == "leftButton" && devices.size() == 1 && devices[0] == PointerKind::Mouse))
        kind = ControlKind::Button;
    else
        return {};
    std::vector<InputControl> out;
    for (PointerKind d : devices) out.push_back({d, kind});
    return out;
}

std::string_view DeviceName(PointerKind device) { return device == PointerKind::Mouse ? "Mouse" : "Touchscreen"; }

}  // namespace Korvan::Input
