/*
 * Builds the tap input asset from an embedded JSON text and keeps pointers to its map and action
 * for the TapMapActions view. The default constructor shares one parsed document between
 * instances, while the other takes its own text; both then resolve the pointers by name, and
 * Dispose clears them.
 */
#include "essential/input/TapControls.h"

#include <nlohmann/json.hpp>

namespace Korvan::Essential {
namespace {
// FindMapAndAction looks up the names TapMap and TapAction, and each binding repeats the action
// name, so a rename must change all of them together.
constexpr std::string_view c_TapJson = R"json({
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

// Every world's controls are built from the same text: it is parsed once, and only read after.
const nlohmann::json& TapDocument() {
    // Initialised on the first call, once even if threads race for it; the returned reference
    // stays valid until program exit.
    static const nlohmann::json document = nlohmann::json::parse(c_TapJson);
    return document;
}
}  // namespace

TapControls::TapControls() : InputControls("TapControls", TapDocument()) { FindMapAndAction(); }

TapControls::TapControls(std::string_view json) : InputControls("TapControls", json) { FindMapAndAction(); }

// The map is dereferenced straight after its look-up, so this relies on the required look-up
// (true) failing rather than returning null.
void TapControls::FindMapAndAction() {
    m_TapMap = m_Asset->FindActionMap("TapMap", true);
    m_TapMap_TapAction = m_TapMap->FindAction("TapAction", true);
}

std::string_view TapControls::Json() { return c_TapJson; }

void TapControls::Dispose() {
    // The cached pointers are cleared before the asset is disposed so that none outlives it; Get
    // and TapAction dereference them and must not be called afterwards.
    m_TapMap = nullptr;
    m_TapMap_TapAction = nullptr;
    m_TapMapActionsCallbackInterface = nullptr;
    DisposeAsset();
}

void TapControls::TapMapActions::SetCallbacks(ITapMapActions* instance) {
    SwapCallbacks(TapAction(), m_Wrapper->m_TapMapActionsCallbackInterface, instance, &ITapMapActions::OnTapAction);
}

}  // namespace Korvan::Essential
