// Event triggers and toggles through the canvas system's presses, without GL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/EventTrigger.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Toggle.h"
#include "platform/render/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;
using Render::UiSystem;

// One 200 x 100 px element in the middle of a 1080 x 1920 overlay canvas.
class ControlTest : public TestWorld {
protected:
    // With both anchors at the centre, the size delta is the full size: the element covers x 440
    // to 640 and y 910 to 1010. c_Inside is its exact centre and c_Outside lies well clear of it.
    ControlTest() {
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Canvas>();
        element = Entity::Create("Element", &canvas->GetTransform());
        auto* rt = element->AddComponent<RectTransform>();
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetSizeDelta({200, 100});
    }
    void Record(EventTrigger& trigger, EventTriggerType type, std::string name) {
        EventTrigger::Entry entry;
        entry.eventID = type;
        // The name is captured by value because the callback runs long after Record has returned.
        // What it notes reads like "down@3", event and pointer id.
        entry.callback.push_back(EventTrigger::Callback::FromFunction(
            [this, name](const PointerEventData& data) { heard.push_back(name + "@" + std::to_string(data.pointerId)); }));
        trigger.triggers().push_back(std::move(entry));
    }

    static constexpr Vector2 c_Inside{540, 960}, c_Outside{100, 100};
    Entity* element = nullptr;
    std::vector<std::string> heard;
};

TEST_F(ControlTest, TriggersHearDownUpAndClickOnlyWhenReleasedOnThem) {
    // Entries are recorded in another order than they are heard, so the expected list reflects the
    // order of the events. The enter entry stays silent throughout these presses.
    auto* trigger = element->AddComponent<EventTrigger>();
    Record(*trigger, EventTriggerType::PointerClick, "click");
    Record(*trigger, EventTriggerType::PointerDown, "down");
    Record(*trigger, EventTriggerType::PointerUp, "up");
    Record(*trigger, EventTriggerType::PointerEnter, "enter");
    UiSystem& ui = UiSystem::Get();
    EXPECT_TRUE(ui.PointerDown(3, c_Inside));  // an element with a trigger takes the press
    EXPECT_TRUE(ui.PointerUp(3, c_Inside));
    EXPECT_EQ(heard, (std::vector<std::string>{"down@3", "up@3", "click@3"}));

    heard.clear();
    // The release goes to the element that took the press, even away from it; the click
    // additionally needs the pointer to be over the element.
    ui.PointerDown(1, c_Inside);
    ui.PointerUp(1, c_Outside);
    EXPECT_EQ(heard, (std::vector<std::string>{"down@1", "up@1"}));

    heard.clear();
    trigger->SetEnabled(false);
    EXPECT_FALSE(ui.PointerDown(1, c_Inside));
    EXPECT_TRUE(heard.empty());
}

TEST_F(ControlTest, AnEntryAddedDuringAnEventRunsFromTheNextOne) {
    auto* trigger = element->AddComponent<EventTrigger>();
    EventTrigger::Entry entry;
    entry.eventID = EventTriggerType::PointerClick;
    // The push can reallocate the list that holds this very callback, so Raise must not depend on
    // references into it while callbacks run.
    entry.callback.push_back(EventTrigger::Callback::FromFunction([&](const PointerEventData&) {
        heard.push_back("first");
        Record(*trigger, EventTriggerType::PointerClick, "added");  // grows the list being raised
    }));
    trigger->triggers().push_back(std::move(entry));
    trigger->Raise(EventTriggerType::PointerClick, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    // The first raise left two entries. This one runs both, and "first" adds a third that is not
    // heard yet, so "added@7" appears just once.
    trigger->Raise(EventTriggerType::PointerClick, {7, {}});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "added@7"}));
}

TEST_F(ControlTest, AClonedTriggerStartsWithoutTheOriginalsEntries) {
    Record(*element->AddComponent<EventTrigger>(), EventTriggerType::PointerClick, "click");
    // The clone carries the component itself, but callbacks bound for the original must not fire
    // for it.
    Entity* copy = Instantiate(*element);
    EXPECT_TRUE(copy->GetComponent<EventTrigger>()->triggers().empty());
}

TEST_F(ControlTest, AToggleFlipsOnAClickAndTellsItsNewState) {
    auto* toggle = element->AddComponent<Toggle>();
    Entity* check = Entity::Create("Check", &element->GetTransform());
    check->AddComponent<RectTransform>();
    auto* mark = check->AddComponent<Image>();
    // Setting the graphic brings it in line with the current state at once: the toggle is off, so
    // the mark is disabled without any change event.
    toggle->SetGraphic(mark);
    EXPECT_FALSE(mark->Enabled());
    std::vector<bool> told;
    toggle->onValueChanged().Add(Callback<bool>::FromFunction([&](bool on) { told.push_back(on); }));

    UiSystem& ui = UiSystem::Get();
    ui.PointerDown(0, c_Inside);
    ui.PointerUp(0, c_Inside);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->Enabled());
    ui.PointerDown(0, c_Inside);
    ui.PointerUp(0, c_Outside);  // released elsewhere: no click
    toggle->SetIsOn(true);       // no change, no event
    // Being non-interactable stops clicks but not code, so the setter below still takes effect.
    toggle->SetInteractable(false);
    toggle->Click();
    EXPECT_EQ(told, (std::vector<bool>{true}));
    // Skips the listeners but still updates the mark, so picture and state cannot drift apart.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->Enabled());
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
}  // namespace Korvan::Testing
