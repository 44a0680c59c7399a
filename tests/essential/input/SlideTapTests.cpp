// Slides and taps from pointer events: the events, the screen-normalised deltas, enabling, bad input.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "essential/input/SlideBehaviour.h"
#include "essential/input/SlideInputComposite.h"
#include "essential/input/TapBehaviour.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Essential {
namespace {

using Engine::Vector2;
using Input::PointerKind;

// Checks slides and taps from raw pointer events to the callbacks of SlideBehaviour and
// TapBehaviour. Tests queue presses, moves and releases, step a frame to have them delivered, and
// compare what a SlideLog has collected. The slide tests cover the scaling of deltas by screen
// size, the order of events, disabling, non-finite input and destruction. Two tests without a
// fixture work on the control maps directly: how they are built from their texts, and how
// callbacks are replaced.
struct SlideLog {
    std::vector<std::string> events;
    std::vector<float> horizontal, vertical;
    std::vector<Vector2> omni;
    void OnStarted() { events.push_back("started"); }
    // Of the three sliding callbacks only this one adds to the event list, so that each delivered
    // move shows there once and the expected sequences stay short.
    void OnHorizontal(float d) {
        events.push_back("horizontal");
        horizontal.push_back(d);
    }
    void OnVertical(float d) { vertical.push_back(d); }
    void OnOmni(Vector2 d) { omni.push_back(d); }
    void OnStoped() { events.push_back("stoped"); }
    void OnTapped() { events.push_back("tapped"); }
};

using Events = std::vector<std::string>;

class SlideTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Input::InputSystem::Reset();
        // Registered after the reset and before the component is added; the SetCallbacks test
        // keeps the same order of reset, register and controls.
        SlideInputComposite::Register();
        slide = World().CreateEntity("Input")->AddComponent<SlideBehaviour>();
        slide->SlidStarted.Add(&log, &SlideLog::OnStarted);
        slide->HorizontalSliding.Add(&log, &SlideLog::OnHorizontal);
        slide->VerticalSliding.Add(&log, &SlideLog::OnVertical);
        slide->OmniSliding.Add(&log, &SlideLog::OnOmni);
        slide->SlidStoped.Add(&log, &SlideLog::OnStoped);
    }
    SlideBehaviour* slide = nullptr;
    // The subscriptions hold this object's address. Tests clear it by assigning a new SlideLog,
    // which keeps the address, so the callbacks go on reaching it.
    SlideLog log;
};

// Horizontal travel is divided by 0.5625 of the height, not by the real width: at height 1920 that
// is 1080, so 108 pixels give 0.1 on both 1080 and 1440 wide screens. On 720x1600 the divisor is
// 900, and 72 pixels give 0.08. The vertical share of the height is scaled there by 0.8, which is
// 0.45 / 0.5625, so 160 pixels give 0.08 too.
TEST_F(SlideTest, DeltasAreTravelOverTheWidthOfANineBySixteenScreenOfTheSameHeight) {
    struct Row {
        int width, height;
        Vector2 from, to;
        Vector2 expected;
    };
    const std::vector<Row> rows = {
        {1080, 1920, {500, 900}, {608, 900}, {0.1f, 0}},
        {1440, 1920, {500, 900}, {608, 900}, {0.1f, 0}},                     // 3:4: the same travel, the same delta
        {1440, 1920, {0, 900}, {1440, 900}, {1440.0f / 1080, 0}},            // the full width: about 1.33
        {1080, 1920, {500, 900}, {392, 1092}, {-0.1f, 0.1f}},  // y over H (the factor is 1 on 9:16)
        {720, 1600, {100, 100}, {172, 260}, {72.0f / (0.5625f * 1600), 160.0f / 1600 * 0.8f}},  // 9:20
    };
    for (const Row& row : rows) {
        Engine::Screen::SetSize(row.width, row.height);
        log = SlideLog{};
        Input::PointerDown(row.from);
        Input::PointerMove(row.to);
        // Released where the move ended, so the release adds no travel and just one delta is
        // expected.
        Input::PointerUp(row.to);
        Frames(1);
        // An assertion, as the lines below index the first entry.
        ASSERT_EQ(log.horizontal.size(), 1u) << row.width << "x" << row.height;
        EXPECT_NEAR(log.horizontal[0], row.expected.x, 1e-5f) << row.width << "x" << row.height;
        EXPECT_NEAR(log.vertical[0], row.expected.y, 1e-5f);
        EXPECT_EQ(log.omni[0].x, log.horizontal[0]);
    }
}

TEST_F(SlideTest, PressStartsMovesSlideAndReleaseStops) {
    Input::PointerMove({100, 100});  // hover without contact while idle: nothing, but remembered
    Frames(1);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(slide->Manager()->PreviousScreenPos(), (Vector2{100, 100}));

    // Had the hover position at x 100 been used as the start, the press would have raised a slide
    // of 100 pixels.
    Input::PointerDown({200, 100});  // the press carries no delta, even after the hover
    Frames(1);
    EXPECT_EQ(log.events, Events{"started"});
    // Two moves of 54 pixels in one frame are delivered separately, each worth 54 / 1080 = 0.05;
    // they are not merged into one.
    Input::PointerMove({254, 100});
    Input::PointerMove({308, 100});
    Input::PointerUp({308, 100});
    Frames(1);
    EXPECT_EQ(log.events, (Events{"started", "horizontal", "horizontal", "stoped"}));
    EXPECT_NEAR(log.horizontal[0] + log.horizontal[1], 0.1f, 1e-6f);  // deltas add up to the travel
}

// Mouse and touch are both tried, as each must report a still press as a start and a stop with
// nothing between.
TEST_F(SlideTest, PressAndReleaseWithoutMovementRaiseNoSliding) {
    for (PointerKind kind : {PointerKind::Mouse, PointerKind::Touch}) {
        log = SlideLog{};
        Input::PointerDown({300, 300}, kind);
        Input::PointerUp({300, 300}, kind);
        Frames(1);
        EXPECT_EQ(log.events, (Events{"started", "stoped"})) << static_cast<int>(kind);
    }
}

TEST_F(SlideTest, DisablingMidSlideKeepsTheSlideAndHearsNothingUntilEnabled) {
    Input::PointerDown({100, 100}, PointerKind::Touch);
    Frames(1);
    slide->SetEnabled(false);
    // This move is never heard, so it doesn't advance the previous position either.
    Input::PointerMove({200, 100}, PointerKind::Touch);
    Frames(1);
    EXPECT_EQ(log.events, Events{"started"});
    EXPECT_TRUE(slide->Manager()->Dragging());
    slide->SetEnabled(true);
    Input::PointerMove({254, 100}, PointerKind::Touch);
    Frames(1);
    // The slide goes on from its last delivery (x 100), as it was when the component was disabled.
    ASSERT_EQ(log.horizontal.size(), 1u);
    // Measured from x 100 to 254, which is 154 pixels; counting from the unheard move to 200 would
    // give only 54.
    EXPECT_NEAR(log.horizontal[0], 154.0f / 1080, 1e-6f);
}

// A dropped delivery must leave both the drag and the previous position untouched. If a NaN or
// infinite position were stored, every later delta computed from it would be non-finite as well.
TEST_F(SlideTest, DeliveriesWithoutAFiniteDeltaAreDroppedAndTheSlideGoesOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Input::PointerDown({100, 100});
    Frames(1);
    Input::PointerMove({nan, 100});
    Input::PointerMove({inf, 100});
    Frames(1);
    Engine::Screen::SetSize(0, 1920);  // a screen without width: no finite delta
    Input::PointerMove({150, 100});
    Frames(1);
    Engine::Screen::SetSize(1080, 0);
    Input::PointerMove({160, 100});
    Frames(1);
    EXPECT_EQ(log.events, Events{"started"});
    EXPECT_TRUE(slide->Manager()->Dragging());
    // Still the press position: neither the bad positions nor the finite ones sent while the
    // screen had a zero side were taken over.
    EXPECT_EQ(slide->Manager()->PreviousScreenPos(), (Vector2{100, 100}));

    Engine::Screen::SetSize(1080, 1920);
    // With a usable screen again, the delta covers everything since the press: 208 - 100 = 108
    // pixels, or 0.1.
    Input::PointerMove({208, 100});
    Frames(1);
    ASSERT_EQ(log.horizontal.size(), 1u);
    EXPECT_NEAR(log.horizontal[0], 0.1f, 1e-6f);
    for (float d : log.vertical) EXPECT_TRUE(std::isfinite(d));
}

// Unlike a move, a release can't be dropped for a bad position, or the slide would stay open with
// no contact left to end it.
TEST_F(SlideTest, AReleaseEndsTheSlideWhateverItsPosition) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Vector2 release : {Vector2{nan, 100}, Vector2{100, inf}, Vector2{-inf, nan}}) {
        log = SlideLog{};
        Input::PointerDown({100, 100});
        Input::PointerUp(release);
        Frames(1);
        EXPECT_EQ(log.events, (Events{"started", "stoped"})) << release.x << ", " << release.y;
        EXPECT_FALSE(slide->Manager()->Dragging());
        // The next contact is a new press, not a drag from the old slide.
        Input::PointerDown({300, 100});
        // 54 pixels from the new press give 0.05; a start left over from the old slide at x 100
        // would give 254 / 1080, about 0.24.
        Input::PointerMove({354, 100});
        Input::PointerUp({354, 100});
        Frames(1);
        EXPECT_EQ(log.events, (Events{"started", "stoped", "started", "horizontal", "stoped"}));
        ASSERT_EQ(log.horizontal.size(), 1u);
        EXPECT_NEAR(log.horizontal[0], 0.05f, 1e-6f);
    }
}

TEST_F(SlideTest, EachBehaviourHasItsOwnMapAndStopsListeningWhenDestroyed) {
    auto* second = World().CreateEntity("Second")->AddComponent<SlideBehaviour>();
    SlideLog other;
    second->SlidStarted.Add(&other, &SlideLog::OnStarted);
    // Separate assets mean that enabling, disabling or destroying one behaviour leaves the other's
    // input alone.
    EXPECT_NE(second->Manager()->Controls()->Asset(), slide->Manager()->Controls()->Asset());
    Input::PointerDown({1, 1});
    Frames(1);
    EXPECT_EQ(other.events, Events{"started"});
    World().Destroy(&second->GetEntity());
    Frames(1);
    // The release and new press come after the destruction: the first behaviour logs both, while
    // the second's log must stay at its one start.
    Input::PointerUp({1, 1});
    Input::PointerDown({1, 1});
    Frames(1);
    EXPECT_EQ(other.events, Events{"started"});
    EXPECT_EQ(log.events, (Events{"started", "stoped", "started"}));
}

TEST(SlideControlsTest, MapsAreBuiltFromTheirTextsAndAMalformedTextNamesWhatIsMissing) {
    // There is no fixture here to provide a world, so the test makes its own, before the controls.
    Korvan::Engine::World world;
    SlideControls slide;
    EXPECT_EQ(slide.Asset()->Name(), "SlideControls");
    EXPECT_EQ(slide.SlideMap().Get().Id(), "b272a470-f5a8-4f9c-b76a-f8286e14996c");
    EXPECT_EQ(slide.SlideMap().SlideAction().Id(), "6d4222ff-a623-4679-a36b-39115898f34a");
    EXPECT_EQ(slide.SlideMap().Get().Bindings().size(), 6u);
    EXPECT_EQ(slide.PCScheme().devices.at(0).devicePath, "<Mouse>");
    EXPECT_EQ(slide.MobileScheme().bindingGroup, "Mobile");
    EXPECT_TRUE(slide.Contains(slide.SlideMap().SlideAction()));
    // A second set from the same built-in text is a map of its own.
    SlideControls again;
    EXPECT_NE(&again.SlideMap().Get(), &slide.SlideMap().Get());
    EXPECT_EQ(again.SlideMap().Get().Bindings().size(), 6u);
    // Enabling this copy must not switch on the other, though both were built from the same text.
    again.Enable();
    EXPECT_TRUE(again.SlideMap().Enabled());
    EXPECT_FALSE(slide.SlideMap().Enabled());

    TapControls tap;
    EXPECT_EQ(tap.TapMap().TapAction().Type(), Input::InputActionType::Button);
    EXPECT_EQ(tap.TapMap().TapAction().ExpectedControlType(), "Button");
    EXPECT_EQ(tap.MobileScheme().devices.at(0).devicePath, "<Touchscreen>");
    // Dispose drops the asset, and calls made afterwards have to cope with its absence, as Enable
    // does below.
    tap.Dispose();
    EXPECT_EQ(tap.Asset(), nullptr);
    tap.Enable();  // nothing to enable

    // Only the first quoted occurrence is replaced, all 10 characters with the quotes, so the text
    // stays valid JSON and the failure comes from the lookup of the map by name.
    std::string noMap(SlideControls::Json());
    noMap.replace(noMap.find("\"SlideMap\""), 10, "\"OtherMap\"");
    EXPECT_THAT([&] { SlideControls broken(noMap); },
                ::testing::ThrowsMessage<Input::InputActionError>(::testing::HasSubstr("no action map 'SlideMap'")));
    std::string noAction(TapControls::Json());
    // Renames the action but not the binding that refers to it, so the error must point to the
    // binding whose action can't be found.
    noAction.replace(noAction.find("\"TapAction\""), 11, "\"Tip\"");
    EXPECT_THAT([&] { TapControls broken(noAction); },
                ::testing::ThrowsMessage<Input::InputActionError>(::testing::HasSubstr("binding 0 names the action 'TapAction'")));
}

TEST(SlideControlsTest, SetCallbacksMovesTheSubscriptionToTheNewInterface) {
    Korvan::Engine::World world;
    // Counts each call whatever its phase, so one press counts twice. Both listeners are declared
    // before the controls and so outlive them.
    struct Listener : ISlideMapActions {
        int calls = 0;
        void OnSlideAction(const Input::CallbackContext&) override { ++calls; }
    } first, second;
    Input::InputSystem::Reset();
    SlideInputComposite::Register();
    SlideControls controls;
    controls.SlideMap().SetCallbacks(&first);
    // The second call must remove the first listener, not add to it; otherwise the press below
    // would reach both.
    controls.SlideMap().SetCallbacks(&second);
    controls.Enable();
    Input::PointerDown({1, 1});
    // Delivers the queued events directly, as no frames are stepped in this test.
    Input::InputSystem::Update();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 2);  // started and performed
    // Null only unsubscribes: the map stays enabled and the contact is still down, but the move
    // below reaches no listener.
    controls.SlideMap().SetCallbacks(nullptr);
    Input::PointerMove({2, 2});
    Input::InputSystem::Update();
    EXPECT_EQ(second.calls, 2);
}

// Sets up a TapBehaviour alone, without the slide composite, which taps don't need. The log is a
// SlideLog too, of which only the "tapped" entries are used.
class TapTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Input::InputSystem::Reset();
        tap = World().CreateEntity("Tap")->AddComponent<TapBehaviour>();
        tap->Tapped.Add(&log, &SlideLog::OnTapped);
    }
    TapBehaviour* tap = nullptr;
    SlideLog log;
};

// Two presses, one by mouse and one by touch, give two taps; the move and the release between them
// add none. A press made while the component is disabled is not counted.
TEST_F(TapTest, EachPressTapsOnceWhileEnabled) {
    Input::PointerDown({1, 1});
    Input::PointerMove({5, 5});
    Input::PointerUp({5, 5});
    Input::PointerDown({1, 1}, PointerKind::Touch);
    Frames(1);
    EXPECT_EQ(log.events, (Events{"tapped", "tapped"}));
    tap->SetEnabled(false);
    // The touch is lifted first, so that what follows is a new press and not a contact already
    // held.
    Input::PointerUp({1, 1}, PointerKind::Touch);
    Input::PointerDown({1, 1}, PointerKind::Touch);
    Frames(1);
    EXPECT_EQ(log.events.size(), 2u);
}

}  // namespace
}  // namespace Korvan::Essential
