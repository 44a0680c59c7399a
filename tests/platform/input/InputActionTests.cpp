// Input-action assets: parsing and its errors, action phases, composites, masks, delivery timing.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/engine/Debug.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Input {
namespace {

using Engine::Vector2;

// A composite of a button and a position, for the tests.
struct PressAtComposite : InputBindingComposite<Vector2> {
    // These hold the numbers by which the context finds the parts, not the values of the parts.
    int button = 0;
    int position = 0;
    // Ties each part name used in an asset to the member that receives its number, along with the
    // control type expected for it.
    static std::vector<InputCompositePart<PressAtComposite>> Parts() {
        return {{"button", "Button", &PressAtComposite::button}, {"position", "Vector2", &PressAtComposite::position}};
    }
    // Gives the position while the button is held and (-1,-1) otherwise. As that is not zero, the
    // action does not come to rest when the button is up.
    Vector2 ReadValue(InputBindingCompositeContext& c) override {
        return c.ReadValueAsButton(button) ? c.ReadValue<Vector2>(position) : Vector2{-1, -1};
    }
};

// Builds an asset with one map, \"Map\", and one action, \"Act\". `bindings` goes in unchanged, so
// several must be joined with commas by the caller, and no text is escaped.
std::string AssetJson(const std::string& type, const std::string& bindings) {
    return R"({"name": "Test", "maps": [{"name": "Map", "id": "m1",
        "actions": [{"name": "Act", "type": ")" +
           type + R"(", "id": "a1"}], "bindings": [)" + bindings + R"(]}],
        "controlSchemes": [{"name": "PC", "bindingGroup": "PC", "devices": [{"devicePath": "<Mouse>"}]}]})";
}
// Writes one binding for \"Act\". A composite is its head, with `composite` set, followed directly
// by its parts, with `part` set; the reader rejects a part that follows no head.
std::string Binding(const std::string& path, const std::string& groups = "", const std::string& name = "",
                    bool composite = false, bool part = false) {
    return R"({"name": ")" + name + R"(", "id": "b", "path": ")" + path + R"(", "groups": ")" + groups +
           R"(", "action": "Act", "isComposite": )" + (composite ? "true" : "false") +
           R"(, "isPartOfComposite": )" + (part ? "true" : "false") + "}";
}

// Stores each call's name and a copy of its context at the same index, so that tests can read
// values after delivery has ended.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<CallbackContext> contexts;
    void OnStarted(const CallbackContext& c) { Record("started", c); }
    void OnPerformed(const CallbackContext& c) { Record("performed", c); }
    void OnCanceled(const CallbackContext& c) { Record("canceled", c); }
    void Record(const char* what, const CallbackContext& c) {
        calls.push_back(what);
        contexts.push_back(c);
    }
    // The action keeps this recorder's address, so the recorder must not move while the action can
    // still call it.
    void Listen(InputAction& a) {
        a.Started.Add(this, &Recorder::OnStarted);
        a.Performed.Add(this, &Recorder::OnPerformed);
        a.Canceled.Add(this, &Recorder::OnCanceled);
    }
};

using Calls = std::vector<std::string>;

class InputActionTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // InputSystem is used through static calls and belongs to no single test, so it is reset
        // before each one.
        InputSystem::Reset();
    }
    // The returned reference points into `asset` and is dead once `asset` is replaced or reset.
    // The recorder listens before Enable, so it misses no callback.
    InputAction& Load(const std::string& json) {
        asset = InputActionAsset::FromJson(json);
        InputAction& a = *asset->FindAction("Map/Act", true);
        recorder.Listen(a);
        asset->Enable();
        return a;
    }
    std::unique_ptr<InputActionAsset> asset;
    Recorder recorder;
};

// Each malformed text must raise an InputActionError whose message contains the given part.
// Elements without a usable name are given by their index, counted from 0, as in \"map 0\".
TEST_F(InputActionTest, MalformedTextsFailNamingTheAssetMapAndElement) {
    struct Row {
        std::string json;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"{not json", "not valid JSON"},
        {R"({"name": 1e999})", "not valid JSON"},  // valid syntax, a number out of range
        {R"({"name": "X"})", "Input actions 'X' has no \"maps\" array."},
        {R"({"name": "X", "maps": [{"id": "1", "actions": [], "bindings": []}]})", "Input actions 'X': map 0 has no \"name\"."},
        {R"({"name": "X", "maps": [{"name": "M", "actions": [], "bindings": []}]})", "Input actions 'X', map 'M' has no \"id\"."},
        {R"({"name": "X", "maps": [{"name": "M", "id": "1", "bindings": []}]})", "map 'M' has no \"actions\" array."},
        {R"({"name": "X", "maps": [{"name": "M", "id": "1", "actions": [{"name": "A", "id": "2"}], "bindings": []}]})",
         "map 'M': action 'A' has no \"type\"."},
        {R"({"name": "X", "maps": [{"name": "M", "id": "1", "actions": [{"name": "A", "id": "2", "type": "Hold"}], "bindings": []}]})",
         "action 'A' has the unknown type \"Hold\"."},
        {R"({"name": "X", "maps": [{"name": "M", "id": "1", "actions": [{"name": "A", "id": "2", "type": "Value"}],
             "bindings": [{"path": "<Mouse>/press", "action": "B"}]}]})",
         "map 'M': binding 0 names the action 'B', which the map does not have."},
        {R"({"name": "X", "maps": [{"name": "M", "id": "1", "actions": [{"name": "A", "id": "2", "type": "Value"}],
             "bindings": [{"path": "<Mouse>/press", "action": "A", "isPartOfComposite": true}]}]})",
         "binding 0 is part of a composite but follows none."},
        {R"({"name": "X", "maps": [], "controlSchemes": [{"bindingGroup": "PC"}]})", "control scheme 0 has no \"name\"."},
        {R"({"name": "X", "maps": [{"name": 3}]})", "map 0 has a \"name\" that is not a string."},
    };
    for (const Row& row : rows) {
        try {
            InputActionAsset::FromJson(row.json);
            // Reached only if the parser took the text without throwing.
            ADD_FAILURE() << "accepted: " << row.json;
        } catch (const InputActionError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(row.message)) << row.json;
        }
    }
    auto ok = InputActionAsset::FromJson(AssetJson("Value", Binding("<Mouse>/position")));
    EXPECT_THROW(ok->FindActionMap("Other", true), InputActionError);
    try {
        ok->FindActionMap("Map")->FindAction("Other", true);
    } catch (const InputActionError& e) {
        EXPECT_STREQ(e.what(), "Input actions 'Test', map 'Map': no action 'Other'.");
    }
    // Schemes are found by name and give their index; an unknown name gives -1 and does not throw.
    EXPECT_EQ(ok->FindControlSchemeIndex("PC"), 0);
    EXPECT_EQ(ok->FindControlSchemeIndex("Mobile"), -1);
}

// The first move off zero both starts and performs, the repeated position is silent, (30,20)
// performs again, and the return to (0,0) cancels. Five events therefore give four callbacks.
TEST_F(InputActionTest, ValueActionStartsPerformsOnEachChangeAndCancelsAtRest) {
    Load(AssetJson("Value", Binding("<Mouse>/position")));
    PointerMove({10, 20});
    PointerMove({10, 20});  // no change: no callback
    PointerMove({30, 20});
    PointerMove({0, 0});
    InputSystem::Update();
    EXPECT_EQ(recorder.calls, (Calls{"started", "performed", "performed", "canceled"}));
    // Index 2 is the second performed, as index 0 is the started and index 1 the first performed.
    EXPECT_EQ(recorder.contexts[2].ReadValue<Vector2>(), (Vector2{30, 20}));
    EXPECT_EQ(recorder.contexts[3].ReadValue<Vector2>(), Vector2::Zero());  // a cancel has no value
    // The type asked for must match the action's value: reading a Vector2 as a float throws.
    EXPECT_THROW(recorder.contexts[2].ReadValue<float>(), InputActionError);
}

// Two devices drive one action. The mouse press and release give started, performed and canceled;
// the touch press then starts a new round, which has no cancel because the touch is never
// released.
TEST_F(InputActionTest, ButtonActionPerformsOnPressAndCancelsOnRelease) {
    Load(AssetJson("Button", Binding("<Mouse>/press") + "," + Binding("<Touchscreen>/press")));
    PointerDown({5, 5});
    PointerMove({6, 6});  // held: nothing new
    PointerUp({6, 6});
    PointerDown({1, 1}, PointerKind::Touch);
    InputSystem::Update();
    EXPECT_EQ(recorder.calls, (Calls{"started", "performed", "canceled", "started", "performed"}));
    EXPECT_TRUE(recorder.contexts[1].ReadValueAsButton());
}

TEST_F(InputActionTest, CompositeReadsItsPartsAndIsRegisteredUnderItsShortName) {
    // The registered name is the type's name without its \"Composite\" ending, and the asset's
    // path refers to it.
    EXPECT_EQ(InputSystem::CompositeName(typeid(PressAtComposite)), "PressAt");
    InputSystem::RegisterBindingComposite<PressAtComposite>();
    // The part names \"button\" and \"position\" must match those listed by Parts(), or the values
    // would not reach their members.
    Load(AssetJson("Value", Binding("PressAt", "", "Head", true) + "," +
                                Binding("<Mouse>/leftButton", "PC", "button", false, true) + "," +
                                Binding("<Mouse>/position", "PC", "position", false, true)));
    // Moving with the button up gives (-1,-1), which starts and performs the action. The press
    // then changes the value to (7,8) and performs once more, with no second started.
    PointerMove({4, 4});
    PointerDown({7, 8});
    InputSystem::Update();
    // ASSERT, not EXPECT, because the lines below index into the recorded contexts.
    ASSERT_EQ(recorder.calls, (Calls{"started", "performed", "performed"}));
    EXPECT_EQ(recorder.contexts[1].ReadValue<Vector2>(), (Vector2{-1, -1}));
    EXPECT_EQ(recorder.contexts[2].ReadValue<Vector2>(), (Vector2{7, 8}));
}

// Nothing registers \"Nowhere\", yet the asset loads; the problem shows as one logged error. Two
// events are sent to prove that the message is not repeated for each.
TEST_F(InputActionTest, UnregisteredCompositeIsLoggedOnceAndDeliversNothing) {
    Load(AssetJson("Value", Binding("Nowhere", "", "Head", true) + "," +
                                Binding("<Mouse>/position", "", "position", false, true)));
    PointerMove({1, 1});
    PointerMove({2, 2});
    InputSystem::Update();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error, "composite 'Nowhere', which is not registered"), 1);
}

TEST_F(InputActionTest, BindingMaskAndDevicesChooseWhichBindingsTakePart) {
    Load(AssetJson("PassThrough", Binding("<Mouse>/position", "PC") + "," + Binding("<Touchscreen>/position", "Mobile")));
    InputBinding mask;
    mask.groups = "Mobile";
    // Only bindings in the group \"Mobile\" take part now, so the mouse move is dropped and the
    // touch move gives (2,2).
    asset->SetBindingMask(mask);
    PointerMove({1, 1}, PointerKind::Mouse);
    PointerMove({2, 2}, PointerKind::Touch);
    // Delivers the first two events while the mask is in force; left in the queue, they would meet
    // the settings made below.
    InputSystem::Update();
    // Lifting the mask brings both bindings back, and the device list then keeps the mouse only,
    // so (3,3) arrives and the touch at (4,4) does not.
    asset->SetBindingMask(std::nullopt);
    asset->SetDevices(std::vector<PointerKind>{PointerKind::Mouse});
    PointerMove({3, 3}, PointerKind::Mouse);
    PointerMove({4, 4}, PointerKind::Touch);
    InputSystem::Update();
    ASSERT_EQ(recorder.calls, (Calls{"performed", "performed"}));
    EXPECT_EQ(recorder.contexts[0].ReadValue<Vector2>(), (Vector2{2, 2}));
    EXPECT_EQ(recorder.contexts[1].ReadValue<Vector2>(), (Vector2{3, 3}));
}

// The \"<Pointer>\" path is not tied to the mouse or to touch. An event only waits in the queue
// until the frame's input step delivers it.
TEST_F(InputActionTest, QueuedEventsAreDeliveredAtTheFramesInputStepToEnabledActionsOnly) {
    InputAction& action = Load(AssetJson("PassThrough", Binding("<Pointer>/position")));
    PointerMove({1, 1});
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(InputSystem::QueuedEvents(), 1u);
    Frames(1);
    EXPECT_EQ(recorder.calls, Calls{"performed"});
    action.Disable();
    EXPECT_EQ(action.Phase(), InputActionPhase::Disabled);
    // With the action disabled the event brings no callback, but the system still records the
    // touch position, as the last check shows.
    PointerMove({2, 2}, PointerKind::Touch);
    Frames(1);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(InputSystem::Position(PointerKind::Touch), (Vector2{2, 2}));
}

// The handler destroys the asset, and with it the action, in the middle of that action's own
// Started callback. Delivery must stop there without using either again.
TEST_F(InputActionTest, HandlerThatDestroysTheAssetEndsTheDeliverySafely) {
    InputAction& action = Load(AssetJson("Value", Binding("<Mouse>/position")));
    struct Destroyer {
        // Points to the fixture's owning pointer, so the handler can reset it from inside the
        // callback.
        std::unique_ptr<InputActionAsset>* asset;
        int calls = 0;
        void OnStarted(const CallbackContext&) {
            ++calls;
            asset->reset();
        }
    } destroyer{&asset};
    // Added after the recorder, which Load has already attached, so the recorder notes \"started\"
    // as well.
    action.Started.Add(&destroyer, &Destroyer::OnStarted);
    PointerMove({1, 1});
    // Still queued when the asset goes, so the rest of the queue must be worked through with no
    // action left to receive it.
    PointerMove({2, 2});
    InputSystem::Update();
    EXPECT_EQ(destroyer.calls, 1);
    EXPECT_EQ(recorder.calls, Calls{"started"});  // performed never follows a destroyed action
}

}  // namespace
}  // namespace Korvan::Input
