// The canvas system without GL: layout of rectangles, canvas scaling, hit tests and clicks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UiSystem.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;
using Render::UiSystem;

// Each test starts with a 1080 x 1920 screen and one Canvas, adds elements through the helpers,
// and checks the outcome in screen pixels counted from the bottom left. Layout tests call
// UiSystem::Layout() and then read world corners, while pointer tests call PointerDown and
// PointerUp and look at both the returned flag and a click counter. One large test compares the
// layout after a change with a forced full layout, using snapshots of all root canvases. The tests
// at the end use the render fixture's window instead and feed it mouse and key events through
// SDL's queue.
class UiTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The expected numbers below follow from this size: the centre of the screen is (540,
        // 960).
        Screen::SetSize(1080, 1920);
        canvasEntity = Entity::Create("Canvas");
        canvas = canvasEntity->AddComponent<Canvas>();
    }

    // Without a parent the element hangs directly under the test's canvas. Nothing is laid out
    // here, so a test that reads corners calls Layout() after it.
    RectTransform* Element(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                           Vector2 size, Transform* parent = nullptr) {
        Entity* e = Entity::Create(name, parent ? parent : &canvasEntity->GetTransform());
        auto* rt = e->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    // The button is anchored and pivoted at its parent's centre, so position is the offset of its
    // middle from the middle of the canvas: {0, -300} on the default screen puts it at (540, 660).
    Button* ButtonAt(const char* name, Vector2 position, Vector2 size, int* clicks) {
        RectTransform* rt = Element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        auto* b = rt->GetEntity().AddComponent<Button>();
        // The lambda copies the pointer, not the counter, so the int has to outlive the last
        // release sent to this button.
        b->onClick().Add(Callback<>::FromFunction([clicks] { ++*clicks; }));
        return b;
    }
    // Compares x and y only; the depth of the corner is ignored.
    static void ExpectCorner(Vector3 actual, Vector2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }

    Entity* canvasEntity = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, OverlayRectanglesLandInScreenPixelsFromTheirAnchors) {
    // With stretched anchors the size is added to the span between them. In the margins row 1080 -
    // 40 = 1040 and 1920 - 100 = 1820, centred on the screen, which gives 20..1060 by 50..1870. In
    // the bottom band only x is stretched, so its height is simply 200.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector2 bottomLeft, topRight;
    } cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {980, 1870}, {1080, 1920}},
        {"bottom-left, moved", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50}, {1060, 1870}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 200}, {0, 30}, {1080, 230}},
    };
    // The elements pile up under one canvas from row to row. Each is anchored to the canvas and
    // not to its siblings, so earlier rows don't shift later ones.
    for (const Case& c : cases) {
        RectTransform* rt = Element(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        UiSystem::Get().Layout();
        SCOPED_TRACE(c.name);
        const auto corners = rt->GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right; these two fix an upright
        // rectangle.
        ExpectCorner(corners[0], c.bottomLeft);
        ExpectCorner(corners[2], c.topRight);
    }
}

TEST_F(UiTest, ChildrenAreLaidOutInsideTheirParentAndFollowItsScale) {
    auto* scaler = canvasEntity->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({540, 960});  // 2 px per canvas unit
    RectTransform* panel = Element("Panel", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
    // Anchor and pivot are both the parent's bottom-right corner, so {-10, 10} moves the child 10
    // units left and 10 up, into the panel.
    RectTransform* child = Element("Child", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20}, &panel->GetTransform());
    UiSystem::Get().Layout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // The canvas size is in canvas units, the screen divided by the scale: 1080 / 2 by 1920 / 2.
    EXPECT_EQ(canvas->size(), (Vector2{540, 960}));
    // Panel: top-left, 400 x 200 px. Child: bottom-right of the panel, 10 units in.
    const auto c = child->GetWorldCorners();
    // The panel covers x 0..400 and y 1720..1920. At 2 px per unit the child's margin is 20 px and
    // its size 100 x 40 px, so it covers 280..380 by 1740..1780.
    ExpectCorner(c[0], {400 - 20 - 100, 1920 - 200 + 20});
    ExpectCorner(c[2], {400 - 20, 1920 - 200 + 20 + 40});
}

// Covers both directions: a move written to the transform shows up in the anchored position and
// survives the next layout, and an anchored position set afterwards wins over that move.
TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rt = Element("Moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // This first layout places the transform, so the move below starts from a laid-out position.
    UiSystem::Get().Layout();
    Transform& t = rt->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3{25, -5, 0});  // as a tween of the transform does
    // Read before the next layout, so the move must already show in the anchored position by now.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{25, -5}));
    UiSystem::Get().Layout();
    EXPECT_NEAR(rt->GetWorldCorners()[0].x, 540 - 50 + 25, 1e-3f);
    rt->SetAnchoredPosition({0, 0});
    UiSystem::Get().Layout();
    EXPECT_NEAR(rt->GetWorldCorners()[0].x, 540 - 50, 1e-3f);
}

TEST_F(UiTest, OffsetsAreTheCornersRelativeToTheAnchors) {
    RectTransform* rt = Element("Offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The minimum is set first and read back after the maximum is set, so setting one offset must
    // leave the other where it was.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
    UiSystem::Get().Layout();
    const auto c = rt->GetWorldCorners();
    ExpectCorner(c[0], {10, 20});
    // The anchors are the screen's corners, so the offsets are plain margins: the top right lands
    // at (1050, 1880).
    ExpectCorner(c[2], {1080 - 30, 1920 - 40});
}

TEST_F(UiTest, CanvasScalerFactors) {
    // For a 1080 x 2340 screen and a 1000 x 1000 reference the width ratio is 1.08 and the height
    // ratio 2.34. Match 0 takes the width's, match 1 the height's, Expand the smaller and Shrink
    // the larger. The half-way row has ratios 1 and 4, where the geometric mean is 2 and a plain
    // average would give 2.5.
    struct Case {
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchValue;
        Vector2 reference, screen;
        float expected;
    } cases[] = {
        {CanvasScaler::ScaleMode::ConstantPixelSize, {}, 0, {1, 1}, {1080, 1920}, 1.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 0, {1080, 1920}, {540, 960}, 0.5f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 0, {1000, 1000}, {1080, 2340}, 1.08f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 1, {1000, 1000}, {1080, 2340}, 2.34f},
        // Half way in log space: the geometric mean.
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 0.5f, {1000, 1000}, {1000, 4000}, 2.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, {1000, 1000}, {1080, 2340}, 1.08f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, {1000, 1000}, {1080, 2340}, 2.34f},
    };
    // The scaler belongs to no entity, as ScaleFor gets the screen size and dpi as arguments. One
    // object serves all the rows because each row sets all four settings again.
    CanvasScaler s;
    for (const Case& c : cases) {
        s.SetUiScaleMode(c.mode);
        s.SetScreenMatchMode(c.match);
        s.SetMatchWidthOrHeight(c.matchValue);
        s.SetReferenceResolution(c.reference);
        // The dpi of 420 must not matter in these rows; the constant pixel size still gives 1.
        EXPECT_NEAR(s.ScaleFor(c.screen, 420), c.expected, 1e-4f);
    }
}

TEST_F(UiTest, APressAndReleaseOnAButtonClicksItAndIsTakenFromTheGame) {
    int clicks = 0;
    ButtonAt("Restart", {0, -300}, {300, 120}, &clicks);  // 390..690 x 600..720 px
    Frames(1);
    UiSystem& ui = UiSystem::Get();
    EXPECT_TRUE(ui.IsPointerOverUi({540, 660}));
    EXPECT_FALSE(ui.IsPointerOverUi({540, 900}));

    // The returned flag says whether the UI took the event, which is separate from whether a click
    // happened.
    EXPECT_TRUE(ui.PointerDown(0, {540, 660}));
    EXPECT_EQ(clicks, 0);  // a click is a press and a release
    // The release is a few pixels away from the press but still on the button, and that counts as
    // a click.
    EXPECT_TRUE(ui.PointerUp(0, {545, 650}));
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(ui.PointerDown(0, {540, 660}));
    // The UI took the press, so it takes the release as well, even though the pointer is now off
    // the button and no click follows.
    EXPECT_TRUE(ui.PointerUp(0, {540, 900}));  // slid off before letting go
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(ui.PointerDown(1, {540, 900}));  // the game's press
    // Pointer 1 pressed outside the UI, so its release over the button is neither taken nor a
    // click.
    EXPECT_FALSE(ui.PointerUp(1, {540, 660}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TheTopmostTargetTakesThePressAndHiddenOrDisabledButtonsDoNot) {
    int below = 0, above = 0;
    // Both buttons are centred on (540, 960), so every press in this test falls inside both
    // rectangles.
    Button* lower = ButtonAt("Lower", {0, 0}, {400, 400}, &below);
    Button* upper = ButtonAt("Upper", {0, 0}, {100, 100}, &above);  // later sibling: drawn on top
    UiSystem& ui = UiSystem::Get();
    // No layout is requested after creating the buttons, so the pointer calls themselves have to
    // cope with new elements.
    ui.PointerDown(0, {540, 960});
    ui.PointerUp(0, {540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // Deactivating the entity takes the upper button out of the hit test, and the same press now
    // reaches the one beneath.
    upper->GetEntity().SetActive(false);
    ui.PointerDown(0, {540, 960});
    ui.PointerUp(0, {540, 960});
    EXPECT_EQ(below, 1);

    lower->SetEnabled(false);
    // The upper button is still inactive and the lower one disabled, so nothing is left to take
    // the press. A disabled button lets it through, unlike the non-interactable one below.
    EXPECT_FALSE(ui.PointerDown(0, {540, 960}));

    lower->SetEnabled(true);
    lower->SetInteractable(false);  // still in the way, but does not click
    EXPECT_TRUE(ui.PointerDown(0, {540, 960}));
    EXPECT_TRUE(ui.PointerUp(0, {540, 960}));
    EXPECT_EQ(below, 1);
}

TEST_F(UiTest, OnlyImagesMarkedAsRaycastTargetsBlockPresses) {
    // Stretched with no margins, the image covers the whole canvas, so (100, 100) is inside it
    // throughout.
    RectTransform* rt = Element("Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = rt->GetEntity().AddComponent<Image>();
    // A new Image is not a raycast target until it is marked as one.
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUi({100, 100}));
    image->SetRaycastTarget(true);
    EXPECT_TRUE(UiSystem::Get().IsPointerOverUi({100, 100}));
    // The image is still marked; switching off its canvas alone must be enough to stop it
    // blocking.
    canvas->SetEnabled(false);
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUi({100, 100}));
}

TEST_F(UiTest, CameraCanvasIsHitThroughItsCamera) {
    Entity* camEntity = Entity::Create("Camera");
    camEntity->GetTransform().SetPosition({3, 0, -10});
    auto* cam = camEntity->AddComponent<Camera>();
    cam->SetOrthographic(true);
    // The orthographic size is half the visible height, so 10 world units span 1920 px, or 192 px
    // per unit.
    cam->SetOrthographicSize(5);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(5);
    int clicks = 0;
    ButtonAt("Button", {0, 0}, {216, 192}, &clicks);  // a fifth of the screen each way
    UiSystem::Get().Layout();
    // The canvas is centred in front of the camera at the plane distance: x follows the camera's
    // 3, and z is -10 + 5 = -5.
    EXPECT_NEAR(canvasEntity->GetTransform().Position().x, 3, 1e-4f);
    EXPECT_NEAR(canvasEntity->GetTransform().Position().z, -5, 1e-4f);
    // The button covers x 432..648 and y 864..1056 on screen. (640, 1050) is just inside and (655,
    // 960) just outside, although the camera is not at the world's origin.
    EXPECT_TRUE(UiSystem::Get().IsPointerOverUi({540 + 100, 960 + 90}));
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUi({540 + 115, 960}));
    UiSystem::Get().PointerDown(0, {540, 960});
    UiSystem::Get().PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 1);
}

// Where the layout has put things: every element's corners, each canvas's scale and size, and
// the order of the root canvases.
struct Placement {
    // One flat list across all root canvases, so an element added, removed or reordered also makes
    // two snapshots differ.
    std::vector<std::array<Vector3, 4>> corners;
    std::vector<Vector3> canvasPositions;
    std::vector<float> scales;
    std::vector<Vector2> sizes;
    std::vector<const Canvas*> roots;
    // Compares member by member with no tolerance added here, so a layout that is merely close
    // doesn't count as equal.
    bool operator==(const Placement&) const = default;
};
// Only reads and requests no layout, which lets the test below take a snapshot between a change
// and the layout that follows it.
Placement PlacementNow() {
    Placement p;
    for (const Canvas* c : UiSystem::Get().RootCanvases()) {
        p.roots.push_back(c);
        p.canvasPositions.push_back(c->GetTransform().Position());
        p.scales.push_back(c->scaleFactor());
        p.sizes.push_back(c->size());
        // The component pointer is used unchecked, which relies on Elements() yielding only
        // entities with a RectTransform.
        for (Entity* e : UiSystem::Get().Elements(*c)) p.corners.push_back(e->GetComponent<RectTransform>()->GetWorldCorners());
    }
    return p;
}

// Each case builds a fresh scene, lays it out, makes one change and lays it out again. That result
// must equal the one after InvalidateLayout(), which forces everything to be redone. A new input
// to the layout needs a case here, or a missed change would go unnoticed.
TEST_F(UiTest, ALayoutAfterAnyChangeItReadsPlacesAsAFullLayoutDoes) {
    // Two canvases, one with a scaler, a panel with a child, and a camera on a rig.
    struct Scene {
        // Plain pointers to objects of the current world, valid for a single case only.
        Canvas* canvas;
        CanvasScaler* scaler;
        RectTransform *panel, *child;
        Entity *rig, *camEntity;
        Camera* cam;
        Canvas* other;
        void ToCamera() const {
            canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
            canvas->SetWorldCamera(cam);
        }
    };
    // The steps are plain function pointers, so their lambdas can't capture anything and reach the
    // scene through the argument. A null setup means the basic scene will do.
    struct Case {
        const char* name;
        void (*setup)(const Scene&);
        void (*change)(const Scene&);
        bool undone = false;  // the layout puts it back
    } cases[] = {
        {"screen size", nullptr, [](const Scene&) { Screen::SetSize(720, 1280); }},
        {"screen dpi, physical scaling",
         [](const Scene& s) { s.scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize); },
         [](const Scene&) { Screen::SetDpi(300); }},
        {"rectangle edited", nullptr, [](const Scene& s) { s.child->SetSizeDelta({80, 30}); }},
        {"offset edited", nullptr, [](const Scene& s) { s.child->SetOffsetMin({-90, 0}); }},
        {"transform moved, as a tween does", nullptr, [](const Scene& s) { s.panel->GetTransform().SetLocalPosition({40, -30, 0}); }},
        // Taking the move into the anchored position and adding it back rounds: -244.600006
        // would come back as -244.599991.
        {"transform moved by an amount that rounds", [](const Scene& s) { s.panel->SetAnchoredPosition({0.3f, 0}); },
         [](const Scene& s) {
             // The panel's x starts at the canvas's left edge, -270 units from its centre. Adding
             // 0.3 and 25.1 gives the -244.6 named above.
             Transform& t = s.panel->GetTransform();
             t.SetLocalPosition(t.LocalPosition() + Vector3{25.1f, 0, 0});
         }},
        {"canvas moved", nullptr, [](const Scene& s) { s.canvas->GetTransform().SetPosition({0, 0, 0}); }, true},
        {"canvas's parent moved", [](const Scene& s) { s.canvas->GetTransform().SetParent(&s.rig->GetTransform()); },
         [](const Scene& s) { s.rig->GetTransform().SetPosition({0, 4, 0}); }, true},
        {"canvas's grandparent turned",
         [](const Scene& s) {
             // The extra level puts the rig two steps above the canvas, so the change touches
             // neither the canvas nor its direct parent.
             Entity* holder = Entity::Create("Holder", &s.rig->GetTransform());
             s.canvas->GetTransform().SetParent(&holder->GetTransform());
         },
         [](const Scene& s) { s.rig->GetTransform().SetEulerAngles({0, 0, 10}); }, true},
        {"scaler setting", nullptr, [](const Scene& s) { s.scaler->SetReferenceResolution({1080, 1920}); }},
        {"scaler switched off", nullptr, [](const Scene& s) { s.scaler->SetEnabled(false); }},
        {"element added", nullptr,
         [](const Scene& s) {
             auto* rt = Entity::Create("New", &s.canvas->GetTransform())->AddComponent<RectTransform>();
             rt->SetSizeDelta({10, 10});
         }},
        {"element shown", [](const Scene& s) { s.panel->GetEntity().SetActive(false); },
         [](const Scene& s) { s.panel->GetEntity().SetActive(true); }},
        {"element re-parented", nullptr, [](const Scene& s) { s.child->GetTransform().SetParent(&s.canvas->GetTransform(), false); }},
        {"element destroyed", nullptr, [](const Scene& s) { World::Current().DestroyImmediate(&s.child->GetEntity()); }},
        {"camera moved", [](const Scene& s) { s.ToCamera(); },
         [](const Scene& s) { s.camEntity->GetTransform().SetPosition({2, 1, -10}); }},
        {"camera's parent moved", [](const Scene& s) { s.ToCamera(); },
         [](const Scene& s) { s.rig->GetTransform().SetPosition({0, 4, 0}); }},
        {"camera's field of view", [](const Scene& s) { s.ToCamera(); }, [](const Scene& s) { s.cam->SetFieldOfView(30); }},
        {"plane distance", [](const Scene& s) { s.ToCamera(); }, [](const Scene& s) { s.canvas->SetPlaneDistance(40); }},
        {"sorting order", nullptr, [](const Scene& s) { s.other->SetSortingOrder(-1); }},
        {"canvas switched off", nullptr, [](const Scene& s) { s.other->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world goes first. Assigning straight away would construct the new world while
        // the old one still existed.
        world.reset();
        world = std::make_unique<Engine::World>();
        // Size and dpi are set through static calls and some cases change them, so both are put
        // back for every case.
        Screen::SetSize(1080, 1920);
        Screen::SetDpi(96);
        Scene s{};
        // The entity from SetUp went with the old world. Element() uses this member as the default
        // parent, so it must be replaced before the panel is made.
        canvasEntity = Entity::Create("Canvas");
        s.canvas = canvas = canvasEntity->AddComponent<Canvas>();
        s.scaler = canvasEntity->AddComponent<CanvasScaler>();
        s.scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // Half the screen size, so a case starts at a scale of 2 unless its setup changes the
        // scaler.
        s.scaler->SetReferenceResolution({540, 960});
        s.panel = Element("Panel", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
        s.child = Element("Child", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20}, &s.panel->GetTransform());
        s.rig = Entity::Create("Rig");
        s.camEntity = Entity::Create("Camera", &s.rig->GetTransform());
        s.camEntity->GetTransform().SetLocalPosition({0, 0, -10});
        s.cam = s.camEntity->AddComponent<Camera>();
        s.other = Entity::Create("Other canvas")->AddComponent<Canvas>();
        // Starts sorted after the main canvas; the sorting order case drops it to -1 to swap the
        // two.
        s.other->SetSortingOrder(1);
        if (c.setup) c.setup(s);

        UiSystem& ui = UiSystem::Get();
        ui.Layout();
        const Placement before = PlacementNow();
        c.change(s);
        // Taken before any layout, while a moved canvas is still where the change put it. Only the
        // cases marked undone use it.
        const Placement changed = PlacementNow();
        ui.Layout();
        // Must be taken before InvalidateLayout(), since it records what the layout redid on its
        // own account.
        const Placement kept = PlacementNow();
        ui.InvalidateLayout();
        ui.Layout();
        const Placement full = PlacementNow();
        // Guards against a case that proves nothing. Where the layout puts the canvas back, the
        // full result equals the one before, so the snapshot straight after the change is the one
        // that has to differ.
        EXPECT_TRUE((c.undone ? changed : full) != before) << "the change moves something";
        EXPECT_TRUE(kept == full) << "the layout missed the change";
    }
}

TEST_F(UiTest, LayingOutAgainWithNothingChangedWritesNothing) {
    Element("Panel", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
    Entity* ball = Entity::Create("Ball");
    UiSystem& ui = UiSystem::Get();
    ui.Layout();
    // The versions are noted after the first layout, which is allowed to write; from here on
    // neither may move.
    const uint64_t canvasVersion = canvasEntity->GetTransform().Version();
    const uint64_t layoutVersion = World().LayoutVersion();
    ui.Layout();
    // Whole frames must leave the layout alone too, not just direct calls to Layout().
    Frames(2);
    // Moving what the layout does not read leaves it alone too.
    ball->GetTransform().SetPosition({1, 2, 3});
    ui.Layout();
    EXPECT_EQ(canvasEntity->GetTransform().Version(), canvasVersion);
    EXPECT_EQ(World().LayoutVersion(), layoutVersion);
}

TEST_F(UiTest, AnExceptionFromAClickHandlerIsLoggedAndTheReleaseStillEnds) {
    // Built by hand because ButtonAt() would add a counting handler, and this button needs one
    // that throws.
    RectTransform* rt = Element("Broken", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* b = rt->GetEntity().AddComponent<Button>();
    b->onClick().Add(Callback<>::FromFunction([] { throw std::runtime_error("handler broke"); }));
    UiSystem::Get().PointerDown(0, {540, 960});
    // The exception must stop inside PointerUp and end up in the log as an Exception entry. The
    // button must also leave its pressed state, although its handler never finished.
    EXPECT_NO_THROW(UiSystem::Get().PointerUp(0, {540, 960}));
    EXPECT_TRUE(Debug::Contains(LogType::Exception, "handler broke"));
    EXPECT_FALSE(b->pressed());
}

// --- The window's events, through SDL's queue -----------------------------------------------
using WindowEventTest = RenderFixture;
using Korvan::Testing::PushMouse;

// SDL counts y downwards from the top of the window, while pointer events count it upwards from
// the bottom.
TEST_F(WindowEventTest, PointerEventsArriveInBottomLeftPixelsWithDeltas) {
    std::vector<Render::PointerEvent> downs, moves, ups;
    window->onPointerDown = [&](const Render::PointerEvent& p) { downs.push_back(p); };
    window->onPointerMove = [&](const Render::PointerEvent& p) { moves.push_back(p); };
    window->onPointerUp = [&](const Render::PointerEvent& p) { ups.push_back(p); };
    // Pushed events only wait in the queue; the handlers run when PumpEvents() drains it.
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    PushMouse(SDL_MOUSEMOTION, 130, 190);
    PushMouse(SDL_MOUSEBUTTONUP, 130, 190);
    EXPECT_TRUE(window->PumpEvents());
    // Asserts rather than expects, because the lines below index into these lists.
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].position, (Vector2{100, 960 - 200}));
    // SDL's y goes from 200 to 190, which is a move of 10 upwards, so the flipped delta is +10.
    EXPECT_EQ(moves[0].delta, (Vector2{30, 10}));
    EXPECT_EQ(ups[0].position, (Vector2{130, 960 - 190}));
    EXPECT_EQ(downs[0].pointerId, 0);
}

TEST_F(WindowEventTest, APressOnAButtonNeverReachesTheGame) {
    Entity* canvasEntity = Entity::Create("Canvas");
    canvasEntity->AddComponent<Canvas>();
    Entity* e = Entity::Create("Restart", &canvasEntity->GetTransform());
    e->AddComponent<RectTransform>()->SetSizeDelta({200, 100});  // centred: 170..370 x 430..530
    int clicks = 0;
    e->AddComponent<Button>()->onClick().Add(Callback<>::FromFunction([&] { ++clicks; }));
    int gameSaw = 0;
    // All three handlers add to the same counter, so any pointer event that gets past the UI
    // shows.
    window->onPointerDown = window->onPointerMove = window->onPointerUp = [&](const Render::PointerEvent&) { ++gameSaw; };
    // The window is 960 high, so y 480 is the middle counted from either end and the press lands
    // at the button's centre.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    PushMouse(SDL_MOUSEMOTION, 280, 480);
    PushMouse(SDL_MOUSEBUTTONUP, 280, 480);
    window->PumpEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gameSaw, 0);
    // From the bottom this is y 860, well above the button's top edge at 530, so both the press
    // and the release go to the game.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 100);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 100);
    window->PumpEvents();
    EXPECT_EQ(gameSaw, 2);
    EXPECT_EQ(clicks, 1);
}

// The raw-event listener sees every event first; what it takes from a pointer, it takes whole.
TEST_F(WindowEventTest, TheRawListenerTakesWholePressesButNeverHalfOfTheGamesOwn) {
    // Whoever gets the press decides the rest. If the listener takes it, the move and release stay
    // away from the game even though the listener declines them. If the game got it, the game
    // still sees both, even when the listener claims them, as in the last row.
    struct Case {
        const char* name;
        bool takeDown, takeMove, takeUp;
        int gameDowns, gameMoves, gameUps;
    };
    const Case cases[] = {
        {"takes nothing", false, false, false, 1, 1, 1},
        {"takes the press: its move and release stay away too", true, false, false, 0, 0, 0},
        {"takes only the release of the game's press: the game still ends it", false, true, true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int seen = 0, downs = 0, moves = 0, ups = 0;
        window->onRawEvent = [&](const SDL_Event& e) {
            // Other events may pass through the queue as well, so only the three mouse types are
            // counted.
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONUP) ++seen;
            return (e.type == SDL_MOUSEBUTTONDOWN && c.takeDown) || (e.type == SDL_MOUSEMOTION && c.takeMove) ||
                   (e.type == SDL_MOUSEBUTTONUP && c.takeUp);
        };
        window->onPointerDown = [&](const Render::PointerEvent&) { ++downs; };
        window->onPointerMove = [&](const Render::PointerEvent&) { ++moves; };
        window->onPointerUp = [&](const Render::PointerEvent&) { ++ups; };
        PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
        PushMouse(SDL_MOUSEMOTION, 130, 190);
        PushMouse(SDL_MOUSEBUTTONUP, 130, 190);
        window->PumpEvents();
        // The listener is shown all three events in every row, including those whose outcome the
        // press has already settled.
        EXPECT_EQ(seen, 3);
        EXPECT_EQ(downs, c.gameDowns);
        EXPECT_EQ(moves, c.gameMoves);
        EXPECT_EQ(ups, c.gameUps);
    }
    // A taken key never reaches the game; a taken quit still quits.
    int keys = 0;
    window->onRawEvent = [](const SDL_Event&) { return true; };
    window->onKeyDown = [&](const Render::KeyEvent&) { ++keys; };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // False means quit: the listener claims the event, but PumpEvents() still reports it.
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_EQ(keys, 0);
    window->onRawEvent = nullptr;
}

TEST_F(WindowEventTest, EscapeIsBackAndQuitAsksTheWorldToStop) {
    std::vector<Render::KeyEvent> keys;
    window->onKeyDown = [&](const Render::KeyEvent& k) { keys.push_back(k); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    // SDL_PushEvent copies the event into the queue, so the same struct can be changed and pushed
    // again.
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit comes last in the queue, so both keys before it must still be delivered in this one
    // call.
    EXPECT_FALSE(window->PumpEvents());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[0].back);
    EXPECT_FALSE(keys[1].back);
    // The quit is reported twice: by the return value above and as a request on the world.
    EXPECT_TRUE(World().QuitRequested());
}

}  // namespace
}  // namespace Korvan::Testing
