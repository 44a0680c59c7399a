// The safe area in world space, anchoring to it, and adapting objects on screens that need it.
#include <gtest/gtest.h>

#include "essential/screen/OrthographicRange.h"
#include "essential/screen/OrthographicWorldSafeArea.h"
#include "essential/screen/SafeAreaCompatibility.h"
#include "essential/screen/ScreenCompatibility.h"
#include "essential/screen/TransformEx.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "tests/support/TestWorld.h"

using namespace Korvan;
using Engine::Camera;
using Engine::Entity;
using Engine::Rect;
using Engine::Screen;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using Essential::OrthographicRange;
using Essential::OrthographicWorldSafeArea;
using Essential::SafeAreaAnchorPresets;
using Essential::SafeAreaCompatibility;
using Essential::SafeAreaMode;
using Essential::SafeAreaParam;
using Essential::ScreenCompatibility;

namespace {

// Checks how the rectangle seen by an orthographic camera is computed, shrunk to the device's safe
// area and then used to place or resize objects. The range tests are plain arithmetic and need no
// world. The others share a fixture with a 1080 x 2340 screen whose four paddings all differ, so
// that swapped sides show up in the numbers. Screen size, safe area and main camera feed
// OrthographicWorldSafeArea, whose edges AnchorSafeArea relies on, while AdaptSafeArea works
// without a camera. The screen has to be set before it is measured, and the camera has to exist
// before the area is.
void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectEdges(const OrthographicRange& r, float top, float bottom, float left, float right) {
    EXPECT_NEAR(r.Top(), top, 1e-5f);
    EXPECT_NEAR(r.Bottom(), bottom, 1e-5f);
    EXPECT_NEAR(r.Left(), left, 1e-5f);
    EXPECT_NEAR(r.Right(), right, 1e-5f);
}

// --- OrthographicRange ----------------------------------------------------------------------------

TEST(OrthographicRangeTest, ConstructorsDeriveTheEdgesFromCentreAndSize) {
    // Half the size goes to either side of the centre: top 2 + 3 = 5, bottom 2 - 3 = -1, left 1 -
    // 2 = -1, right 1 + 2 = 3.
    const OrthographicRange a(Vector3{1, 2, 3}, Vector2{4, 6});
    const OrthographicRange b(1, 2, 3, 4, 6);
    for (const OrthographicRange* r : {&a, &b}) {
        ExpectVector(r->Position(), {1, 2, 3});
        EXPECT_FLOAT_EQ(r->Width(), 4);
        EXPECT_FLOAT_EQ(r->Height(), 6);
        ExpectEdges(*r, 5, -1, -1, 3);
    }
}

// Width and height are stored apart from the edges, so after an edge setter the two may disagree.
// Code that sets edges singly can't read the new extent from Width or Height.
TEST(OrthographicRangeTest, CentreAndSizeSettersMoveTheirEdgesWhileEdgeSettersStoreOnlyThemselves) {
    OrthographicRange r(0, 0, 0, 2, 2);
    r.SetWidth(6);
    ExpectEdges(r, 1, -1, -3, 3);
    r.SetHeight(4);
    ExpectEdges(r, 2, -2, -3, 3);

    r.SetTop(10);
    r.SetLeft(-10);
    ExpectEdges(r, 10, -2, -10, 3);
    EXPECT_FLOAT_EQ(r.Height(), 4) << "an edge setter leaves the size";
    ExpectVector(r.Position(), {0, 0, 0});

    // The 10 and -10 set above are lost here: with the size still 6 x 4, the edges become 1 + 2, 1
    // - 2, 1 - 3 and 1 + 3.
    r.SetPosition({1, 1, 5});  // recomputes all four from centre and size
    ExpectEdges(r, 3, -1, -2, 4);
    r.SetBottom(-7);
    r.SetRight(8);
    ExpectEdges(r, 3, -7, -2, 8);
}

// --- with a screen and a camera -----------------------------------------------------------------

class SafeAreaTest : public Testing::TestWorld {
protected:
    static constexpr int c_Width = 1080, c_Height = 2340;
    // Paddings in pixels: left 30, right 50, bottom 80, top 60.
    static constexpr Rect c_Safe{30, 80, 1000, 2200};
    static constexpr float c_Size = 5.0f;

    // The safe area is set after the size and both before Init, because Init takes its
    // measurements from the values Screen holds at that moment.
    void SetUp() override {
        TestWorld::SetUp();
        Screen::SetSize(c_Width, c_Height);
        Screen::SetSafeArea(c_Safe);
        ScreenCompatibility::Init();
    }

    // The tag is what makes this the main camera. Passing false for orthographic still sets the
    // orthographic size, so a test can tell that the projection, not a missing size, is what rules
    // the camera out.
    static Camera* MakeMainCamera(Vector3 position, bool orthographic = true) {
        Entity* e = Entity::Create("Main Camera");
        e->SetTag(Camera::c_MainCameraTag);
        e->GetTransform().SetPosition(position);
        auto* camera = e->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(c_Size);
        return camera;
    }

    // World units per pixel with a view 2 x c_Size high.
    static float Unit() { return 2 * c_Size / c_Height; }
    // Half the view's height times the aspect: 5 * 1080 / 2340, about 2.308 units.
    static float HalfWidth() { return c_Size * c_Width / c_Height; }
};

TEST_F(SafeAreaTest, WorldSafeAreaIsTheScreenShrunkByThePaddingsAndCentresItsObject) {
    MakeMainCamera({1, 2, -10});
    Entity* e = Entity::Create("SafeArea");
    e->GetTransform().SetPosition({7, 7, 3});
    auto* area = e->AddComponent<OrthographicWorldSafeArea>();

    // The range is read straight after AddComponent, with no Init call and no frame in between, so
    // adding the component must already measure. This is why the camera is made first.
    const OrthographicRange& r = area->OrthographicRange();
    ExpectEdges(r, 2 + c_Size - 60 * Unit(), 2 - c_Size + 80 * Unit(), 1 - HalfWidth() + 30 * Unit(),
                1 + HalfWidth() - 50 * Unit());
    EXPECT_NEAR(r.Width(), 1000 * Unit(), 1e-5f);
    EXPECT_NEAR(r.Height(), 2200 * Unit(), 1e-5f);
    // Uneven paddings shift the centre by half their difference: (30 - 50) / 2 = -10 pixels across
    // and (80 - 60) / 2 = 10 pixels up. The z of 3 is the object's own, not the camera's -10.
    const Vector3 centre{1 - 10 * Unit(), 2 + 10 * Unit(), 3};
    ExpectVector(r.Position(), centre);
    ExpectVector(e->GetTransform().Position(), centre);

    // Only the area's own Init follows this change, so it has to pick up the new rectangle by
    // itself. With no paddings left, the edges are those of the camera's view and the centre is
    // the camera's x and y.
    Screen::SetSafeArea(Rect{0, 0, c_Width, c_Height});
    area->Init();
    ExpectEdges(area->OrthographicRange(), 2 + c_Size, 2 - c_Size, 1 - HalfWidth(), 1 + HalfWidth());
    ExpectVector(e->GetTransform().Position(), {1, 2, 3});
}

TEST_F(SafeAreaTest, WorldSafeAreaWithoutAMainCameraMeasuresNothing) {
    Entity* e = Entity::Create("SafeArea");
    e->GetTransform().SetPosition({7, 7, 3});
    auto* area = e->AddComponent<OrthographicWorldSafeArea>();
    // Measuring again by hand must be as harmless as the first time: the range stays at zero and
    // the object is not pulled to the origin.
    area->Init();
    EXPECT_FLOAT_EQ(area->OrthographicRange().Width(), 0);
    EXPECT_FLOAT_EQ(area->OrthographicRange().Top(), 0);
    ExpectVector(e->GetTransform().Position(), {7, 7, 3});
}

TEST_F(SafeAreaTest, AnchorSafeAreaMovesWhatSitsOnAScreenEdgeOntoTheSafeEdgePlusTheOffset) {
    MakeMainCamera({0, 0, -10});
    // About 5 - 0.256 = 4.744 and -5 + 0.342 = -4.658, with a pixel worth 10 / 2340 units.
    const float top = c_Size - 60 * Unit(), bottom = -c_Size + 80 * Unit();
    const float left = -HalfWidth() + 30 * Unit(), right = HalfWidth() - 50 * Unit();
    struct Case {
        SafeAreaAnchorPresets preset;
        Vector3 from, to;
    };
    // Anchoring shifts by the padding instead of snapping to the edge: in the fifth row y = 1
    // becomes 1 - 0.256 + 0.25, about 0.994. The offset is added with the same sign on every side,
    // so 0.25 points outwards at the top and right but inwards at the bottom and left. None
    // ignores the offset as well.
    const Case cases[] = {
        {SafeAreaAnchorPresets::Top, {0.7f, c_Size, 2}, {0.7f, top + 0.25f, 2}},
        {SafeAreaAnchorPresets::Bottom, {0.7f, -c_Size, 2}, {0.7f, bottom + 0.25f, 2}},
        {SafeAreaAnchorPresets::Left, {-HalfWidth(), 1.5f, 2}, {left + 0.25f, 1.5f, 2}},
        {SafeAreaAnchorPresets::Right, {HalfWidth(), 1.5f, 2}, {right + 0.25f, 1.5f, 2}},
        {SafeAreaAnchorPresets::Top, {0.7f, 1, 2}, {0.7f, 1 - (c_Size - top) + 0.25f, 2}},
        {SafeAreaAnchorPresets::None, {0.7f, 1, 2}, {0.7f, 1, 2}},
    };
    // The safe-area singleton is created on demand by the first anchoring.
    Transform& t = Entity::Create("Anchored")->GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        // The transform is shared by all cases and each anchoring is relative to where it stands,
        // so the start position has to be set again every time.
        t.SetPosition(c.from);
        Essential::TransformEx::AnchorSafeArea(&t, c.preset, 0.25f);
        ExpectVector(t.Position(), c.to);
    }
    Essential::TransformEx::AnchorSafeArea(nullptr, SafeAreaAnchorPresets::Top, 0.25f);  // nothing
}

TEST_F(SafeAreaTest, AnchorSafeAreaNeedsAnOrthographicMainCamera) {
    Transform& t = Entity::Create("Anchored")->GetTransform();
    t.SetPosition({0, c_Size, 0});
    Essential::TransformEx::AnchorSafeArea(&t, SafeAreaAnchorPresets::Top, 0.25f);
    ExpectVector(t.Position(), {0, c_Size, 0});

    MakeMainCamera({0, 0, -10}, false);
    // The area must be measured again now that a camera exists. Without this, the second half
    // could pass merely because the earlier measurement found no camera, and the perspective case
    // would go untested.
    OrthographicWorldSafeArea::Singleton()->Init();
    Essential::TransformEx::AnchorSafeArea(&t, SafeAreaAnchorPresets::Top, 0.25f);
    ExpectVector(t.Position(), {0, c_Size, 0});
}

// --- AdaptSafeArea --------------------------------------------------------------------------------

struct AdaptCase {
    const char* name;
    int height;   // of a 1080-wide portrait screen
    bool inset;   // a safe area smaller than the screen
    SafeAreaMode mode;
    bool onlyIPhoneX;
    // The local position and scale expected afterwards; each case starts from p0 and s0.
    Vector3 position, scale;
};

TEST_F(SafeAreaTest, AdaptSafeAreaOffsetsOrScalesOnlyOnScreensThatNeedIt) {
    const Vector3 p0{1, 2, 3}, s0{1, 2, 4};
    // Offset adds (0.5, -0.25) to x and y and keeps z. Scale multiplies all three axes by 0.8, so
    // (1, 2, 4) becomes (0.8, 1.6, 3.2).
    const Vector3 moved{1.5f, 1.75f, 3}, scaled{0.8f, 1.6f, 3.2f};
    const AdaptCase cases[] = {
        {"narrow, offset", 2340, false, SafeAreaMode::Offset, true, moved, s0},
        {"narrow, scale", 2340, false, SafeAreaMode::Scale, true, p0, scaled},
        {"narrow, none", 2340, false, SafeAreaMode::None, false, p0, s0},
        {"standard", 1920, false, SafeAreaMode::Scale, false, p0, s0},
        {"standard, inset, any screen", 1920, true, SafeAreaMode::Scale, false, p0, scaled},
        {"standard, inset, narrow only", 1920, true, SafeAreaMode::Offset, true, p0, s0},
    };
    const SafeAreaParam base{false, Vector2{0.5f, -0.25f}, 0.8f};
    for (const AdaptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp left a safe area smaller than the screen, and the "standard" case expects no
        // change, so it counts on SetSize restoring a full one. An inset therefore has to be set
        // after the size.
        Screen::SetSize(1080, c.height);
        if (c.inset) Screen::SetSafeArea(Rect{0, 80, 1080, static_cast<float>(c.height - 80)});
        ScreenCompatibility::Init();
        Transform& t = Entity::Create("Adapted")->GetTransform();
        t.SetLocalPosition(p0);
        t.SetLocalScale(s0);
        SafeAreaParam param = base;
        param.OnlyIPhoneX = c.onlyIPhoneX;
        SafeAreaCompatibility::AdaptSafeArea(&t, c.mode, param);
        ExpectVector(t.LocalPosition(), c.position);
        ExpectVector(t.LocalScale(), c.scale);
    }
    SafeAreaCompatibility::AdaptSafeArea(nullptr, SafeAreaMode::Scale, base);  // nothing
}

}  // namespace
