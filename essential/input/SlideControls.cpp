/*
 * Supplies the slide input map as embedded JSON and gives typed access to its map and action.
 * Construction builds the asset in the base class, then looks up the map and the action and keeps
 * plain pointers to them. The asset owns both objects, so the pointers last only until Dispose.
 * Listeners are attached through SlideMapActions, a light view that keeps its state in the
 * wrapper.
 */
#include "essential/input/SlideControls.h"

#include <nlohmann/json.hpp>

namespace Korvan::Essential {
namespace {
// The action has two composite bindings, one for the mouse and one for the touchscreen, each
// followed by its contact and position parts. Several names here are repeated in code and must
// change together: the map and action names in FindMapAndAction, the part names in
// SlideInputComposite::Parts, and the scheme names "PC" and "Mobile" in InputControls. Each part's
// group has to equal the bindingGroup of the scheme it belongs to.
constexpr std::string_view c_SlideJson = R"json({
    "name": "SlideControls",
    "maps": [
        {
            "name": "SlideMap",
            "id": "b272a470-f5a8-4f9c-b76a-f8286e14996c",
            "actions": [
                {
                    "name": "SlideAction",
                    "type": "Value",
                    "id": "6d4222ff-a623-4679-a36b-39115898f34a",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": ""
                }
            ],
            "bindings": [
                {
                    "name": "Mouse",
                    "id": "2f1a7c1b-6467-42ce-a1e0-a915789986aa",
                    "path": "SlideInput",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "SlideAction",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "contact",
                    "id": "5c7b37ea-1bb6-4527-b424-74ec6b4ff28f",
                    "path": "<Mouse>/leftButton",
                    "interactions": "",
                    "processors": "",
                    "groups": "PC",
                    "action": "SlideAction",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "position",
                    "id": "f951b018-1a3d-4f70-89fd-94e5729559e5",
                    "path": "<Mouse>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "PC",
                    "action": "SlideAction",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "Touch",
                    "id": "1559cd4d-621f-4415-a3ce-afa434a358a9",
                    "path": "SlideInput",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "SlideAction",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "contact",
                    "id": "0c83f16a-878f-4063-8caf-f00ae646ff7d",
                    "path": "<Touchscreen>/primaryTouch/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "Mobile",
                    "action": "SlideAction",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "position",
                    "id": "f38077f3-761b-4dfe-bd48-f44ccd760b7f",
                    "path": "<Touchscreen>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Mobile",
                    "action": "SlideAction",
                    "isComposite": false,
                    "isPartOfComposite": true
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
const nlohmann::json& SlideDocument() {
    // Initialized on the first call, and by one thread only if several arrive together. If parsing
    // throws, the static stays uninitialized and the next call tries again.
    static const nlohmann::json document = nlohmann::json::parse(c_SlideJson);
    return document;
}
}  // namespace

SlideControls::SlideControls() : InputControls("SlideControls", SlideDocument()) { FindMapAndAction(); }

// Parses the given text itself and leaves the shared document untouched.
SlideControls::SlideControls(std::string_view json) : InputControls("SlideControls", json) { FindMapAndAction(); }

void SlideControls::FindMapAndAction() {
    // The next line dereferences this result, so the lookup relies on a missing map raising an
    // error instead of giving null.
    m_SlideMap = m_Asset->FindActionMap("SlideMap", true);
    m_SlideMap_SlideAction = m_SlideMap->FindAction("SlideAction", true);
}

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view SlideControls::Json() { return c_SlideJson; }

// Clears the pointers into the asset before freeing it. SlideMap() can still be called afterwards,
// but its accessors dereference these pointers and must not be used. A second call changes
// nothing.
void SlideControls::Dispose() {
    m_SlideMap = nullptr;
    m_SlideMap_SlideAction = nullptr;
    m_SlideMapActionsCallbackInterface = nullptr;
    DisposeAsset();
}

// One listener is held at a time. With A attached, passing B removes A from started, performed and
// canceled and then adds B; passing null only detaches. The current listener is stored in the
// wrapper because SlideMap() returns a new view on each call. The listener is not owned, so detach
// it before it is destroyed.
void SlideControls::SlideMapActions::SetCallbacks(ISlideMapActions* instance) {
    SwapCallbacks(SlideAction(), m_Wrapper->m_SlideMapActionsCallbackInterface, instance, &ISlideMapActions::OnSlideAction);
}

}  // namespace Korvan::Essential
