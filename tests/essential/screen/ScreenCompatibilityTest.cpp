// Screen metrics, the narrow-screen rule, safe-area paddings, and the camera adaptations.
#include <gtest/gtest.h>

#include <cmath>

#include "essential/screen/CameraCompatibilityBehaviour.h"
#include "essential/screen/CameraEx.h"
#include "essential/screen/ScreenCompatibility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

using namespace Korvan;
using Engine::Camera;
using Engine::Entity;
using Engine::Rect;
using Engine::Screen;
using Engine::ScreenOrientation;
using Essential::ScreenCompatibility;
using Services::AnalyticsService;

namespace {

// Checks what ScreenCompatibility measures from the screen and how the camera helpers act on it.
// Most tests set a screen, run Init through Measure and read the static getters, which keep their
// values until the next Init. The safe-area comparison is the exception, as it looks at the screen
// when called. The camera tests build on the same measurements: a behaviour widens the field of
// view on narrow screens once frames run. Errors are observed through AnalyticsService, which is
// reset for each test so that events can be counted exactly.
class ScreenCompatibilityTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsService::Reset();
        // Events are kept in memory, where Events() can read them back. Opening has to follow the
        // reset, which would otherwise act on the store just opened.
        AnalyticsService::OpenInMemory();
    }

    static void Measure(int width, int height) {
        Screen::SetSize(width, height);
        ScreenCompatibility::Init();
    }

    // The 60 degree field of view is the baseline the tests compare with: a camera still at 60 has
    // not been touched.
    static Camera* MakeCamera(const char* name, bool main) {
        Entity* e = Entity::Create(name);
        if (main) e->SetTag(Camera::c_MainCameraTag);
        auto* camera = e->AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        return camera;
    }
};

struct ScreenCase {
    int width, height;
    bool narrower;
    float scalingRatio;
};

TEST_F(ScreenCompatibilityTest, MeasuresAspectWorldRatioAndScalingOfPortraitScreens) {
    // The ratio is the aspect divided by the standard 0.5625, as in 0.4615385 / 0.5625 =
    // 0.8205128. It is not allowed above 1: the tablet's 0.75 / 0.5625 would give 1.33, but 1 is
    // expected.
    const ScreenCase cases[] = {
        {1080, 1920, false, 1.0f},
        {1080, 2340, true, 0.8205128f},
        {1440, 3200, true, 0.8f},   // 0.45
        {1536, 2048, false, 1.0f},  // a tablet, wider than standard
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Measure(c.width, c.height);
        EXPECT_FLOAT_EQ(ScreenCompatibility::ScreenAspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
        // World units per pixel for a view 10 units high, whatever the width.
        EXPECT_FLOAT_EQ(ScreenCompatibility::WorldScreenRatio(), 10.0f / static_cast<float>(c.height));
        EXPECT_EQ(ScreenCompatibility::IsAspectLessThanStandard(), c.narrower);
        EXPECT_EQ(ScreenCompatibility::NeedIntervene(true), c.narrower);
        EXPECT_NEAR(ScreenCompatibility::ScalingRatio(), c.scalingRatio, 1e-6f);
    }
}

TEST_F(ScreenCompatibilityTest, NarrowerMeansBelow0562AfterRoundingToThousandthsHalfToEven) {
    // Rounding only decides whether a screen counts as narrow; the ratio then uses the exact
    // aspect. So 0.5615, rounded up to 0.562, gets 1 although it lies below 0.5625, while 0.5614
    // rounds to 0.561, counts as narrow and gets 0.5614 / 0.5625, about 0.998.
    const ScreenCase cases[] = {
        {1125, 2000, false, 1.0f},  // 0.5625 -> 0.562
        {1123, 2000, false, 1.0f},  // 0.5615 -> 0.562
        {2807, 5000, true, 0.5614f / 0.5625f},
        {1121, 2000, true, 0.5605f / 0.5625f},  // 0.5605 -> 0.560
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Measure(c.width, c.height);
        EXPECT_EQ(ScreenCompatibility::IsAspectLessThanStandard(), c.narrower);
        EXPECT_NEAR(ScreenCompatibility::ScalingRatio(), c.scalingRatio, 1e-6f);
    }
    // The screen is still the 1121 x 2000 of the last case, which is narrow, and Init is not run
    // again.
    Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_TRUE(ScreenCompatibility::IsAspectLessThanStandard()) << "upside down is portrait too";
}

TEST_F(ScreenCompatibilityTest, ALandscapeScreenIsNeverNarrower) {
    Measure(2340, 1080);
    EXPECT_FALSE(ScreenCompatibility::IsAspectLessThanStandard());
    EXPECT_FLOAT_EQ(ScreenCompatibility::ScalingRatio(), 1.0f);

    for (ScreenOrientation o : {ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
                                ScreenOrientation::AutoRotation}) {
        // By its aspect alone this screen is narrow, so a false result can come only from the
        // orientation. The size is set anew in each round and the orientation after it, both
        // before Init reads them.
        Screen::SetSize(1080, 2340);
        Screen::SetOrientation(o);
        ScreenCompatibility::Init();
        EXPECT_FALSE(ScreenCompatibility::IsAspectLessThanStandard()) << static_cast<int>(o);
        EXPECT_FLOAT_EQ(ScreenCompatibility::ScalingRatio(), 1.0f) << static_cast<int>(o);
    }
}

TEST_F(ScreenCompatibilityTest, PaddingsAreRoundedHalfToEvenInPixelsAndScaledToWorldUnits) {
    Screen::SetSize(1080, 2340);
    // left 2.5 -> 2, right 1080 - 1074.5 = 5.5 -> 6, bottom 80, top 2340 - 2200.5 = 139.5 -> 140.
    Screen::SetSafeArea(Rect{2.5f, 80.0f, 1072.0f, 2120.5f});
    ScreenCompatibility::Init();
    const float ratio = 10.0f / 2340.0f;
    // The left padding is the one that tells the rounding rules apart: rounding halves up would
    // turn 2.5 into 3, whereas 5.5 and 139.5 give 6 and 140 either way.
    EXPECT_EQ(ScreenCompatibility::PaddingBottomInPixel(), 80);
    EXPECT_EQ(ScreenCompatibility::PaddingTopInPixel(), 140);
    EXPECT_EQ(ScreenCompatibility::PaddingLeftInPixel(), 2);
    EXPECT_EQ(ScreenCompatibility::PaddingRightInPixel(), 6);
    // The world paddings are made from the rounded pixels, so the left one is 2 * ratio and not
    // 2.5 * ratio.
    EXPECT_FLOAT_EQ(ScreenCompatibility::PaddingBottom(), 80 * ratio);
    EXPECT_FLOAT_EQ(ScreenCompatibility::PaddingTop(), 140 * ratio);
    EXPECT_FLOAT_EQ(ScreenCompatibility::PaddingLeft(), 2 * ratio);
    EXPECT_FLOAT_EQ(ScreenCompatibility::PaddingRight(), 6 * ratio);

    Screen::SetSize(1080, 1920);  // measured once: a later resize changes nothing
    EXPECT_EQ(ScreenCompatibility::PaddingBottomInPixel(), 80);
    EXPECT_FLOAT_EQ(ScreenCompatibility::WorldScreenRatio(), ratio);
    // Measured afresh, 1080 x 1920 would be a standard screen, so true shows that the old aspect
    // is still in use.
    EXPECT_TRUE(ScreenCompatibility::IsAspectLessThanStandard());
}

TEST_F(ScreenCompatibilityTest, ASafeAreaSmallerThanTheScreenNeedsInterventionUnlessOnlyNarrowScreensAsked) {
    Measure(1080, 1920);
    EXPECT_FALSE(ScreenCompatibility::IsSafeAreaLessThanScreenArea());
    EXPECT_FALSE(ScreenCompatibility::NeedIntervene(false));

    Screen::SetSafeArea(Rect{0, 80, 1080, 1840});  // read at call time
    EXPECT_TRUE(ScreenCompatibility::IsSafeAreaLessThanScreenArea());
    EXPECT_TRUE(ScreenCompatibility::NeedIntervene(false));
    // The inset is ignored when only narrow screens are asked for, and 1080 / 1920 = 0.5625 is not
    // narrow.
    EXPECT_FALSE(ScreenCompatibility::NeedIntervene(true));

    Screen::SetSafeArea(Rect{40, 0, 1000, 1920});
    EXPECT_TRUE(ScreenCompatibility::IsSafeAreaLessThanScreenArea()) << "narrower counts as well as lower";
}

TEST_F(ScreenCompatibilityTest, AScreenWithoutSizeIsReportedAndLeavesTheMetrics) {
    // A good measurement first, so that there are known values for the failed Init to leave alone.
    Measure(1080, 2340);
    // A zero height would be the divisor of both the aspect and the world ratio. Init has to
    // notice it before storing anything, or infinities would reach every later calculation.
    Screen::SetSize(1080, 0);
    EXPECT_NO_THROW(ScreenCompatibility::Init());
    const auto events = AnalyticsService::Events();
    // An assertion that ends the test, because events[0] is read below and must exist.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "error");
    EXPECT_NE(events[0].message.find("the screen has no size (1080 x 0)"), std::string::npos) << events[0].message;
    EXPECT_FLOAT_EQ(ScreenCompatibility::ScreenAspect(), 1080.0f / 2340.0f);
    EXPECT_FLOAT_EQ(ScreenCompatibility::WorldScreenRatio(), 10.0f / 2340.0f);
    EXPECT_TRUE(std::isfinite(ScreenCompatibility::ScalingRatio()));
}

// --- CameraCompatibilityBehaviour ----------------------------------------------------------------

TEST_F(ScreenCompatibilityTest, CameraCompatibilityWidensTheMainCameraOnANarrowScreenWhenItStarts) {
    Measure(1080, 2340);
    Camera* main = MakeCamera("Main Camera", true);
    Camera* own = MakeCamera("Rig", false);
    auto* compat = own->GetEntity().AddComponent<SDK::CameraCompatibilityBehaviour>();
    EXPECT_FLOAT_EQ(compat->iPhoneXFieldOfView, 70.0f);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 60.0f) << "not before it starts";
    // The field of view changes only once the component has started, which takes a frame.
    Frames(1);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 70.0f);
    EXPECT_FLOAT_EQ(own->fieldOfView(), 60.0f) << "the main camera takes precedence";
}

TEST_F(ScreenCompatibilityTest, CameraCompatibilityUsesItsOwnCameraWithoutAMainOneAndLeavesStandardScreens) {
    Measure(1080, 2340);
    Camera* own = MakeCamera("Rig", false);
    auto* compat = own->GetEntity().AddComponent<SDK::CameraCompatibilityBehaviour>();
    // Set before the first frame, since the value is read when the behaviour starts.
    compat->iPhoneXFieldOfView = 75.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(own->fieldOfView(), 75.0f);

    Measure(1080, 1920);
    // The behaviour does not restore the old field of view on a standard screen. It is put back by
    // hand, so that 60 afterwards means the call left it alone.
    own->SetFieldOfView(60.0f);
    compat->SetScreenCompatibility();
    EXPECT_FLOAT_EQ(own->fieldOfView(), 60.0f);
    EXPECT_TRUE(AnalyticsService::Events().empty());
}

TEST_F(ScreenCompatibilityTest, CameraCompatibilityWithoutAnyCameraReportsAndGoesOn) {
    Measure(1080, 2340);
    Entity::Create("Lonely")->AddComponent<SDK::CameraCompatibilityBehaviour>();
    // Two frames but a single event: the failed start is reported once and not tried again in the
    // next frame.
    Frames(2);
    const auto events = AnalyticsService::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].message.find("NullReferenceException"), std::string::npos) << events[0].message;
    EXPECT_NE(events[0].message.find("'Lonely'"), std::string::npos) << events[0].message;
}

// --- CameraEx -------------------------------------------------------------------------------------

TEST_F(ScreenCompatibilityTest, GetOrthographicSizeGivesHalfExtentsOfOrthographicCamerasOnly) {
    Camera* camera = MakeCamera("Cam", false);
    camera->SetOrthographicSize(4.0f);
    camera->SetAspect(0.5f);
    // Values the function would not return, so that the zeros below prove that both outputs are
    // written even when the camera is refused.
    float halfHeight = -1, halfWidth = -1;

    EXPECT_FLOAT_EQ(SDK::CameraEx::GetOrthographicSize(camera, halfHeight, halfWidth), 0.0f) << "perspective";
    EXPECT_FLOAT_EQ(halfHeight, 0.0f);
    EXPECT_FLOAT_EQ(halfWidth, 0.0f);

    camera->SetOrthographic(true);
    EXPECT_FLOAT_EQ(SDK::CameraEx::GetOrthographicSize(camera, halfHeight, halfWidth), 4.0f);
    EXPECT_FLOAT_EQ(halfHeight, 4.0f);
    // Half the height times the aspect: 4 * 0.5.
    EXPECT_FLOAT_EQ(halfWidth, 2.0f);

    halfHeight = halfWidth = -1;
    EXPECT_FLOAT_EQ(SDK::CameraEx::GetOrthographicSize(nullptr, halfHeight, halfWidth), 0.0f);
    EXPECT_FLOAT_EQ(halfHeight, 0.0f);
    EXPECT_FLOAT_EQ(halfWidth, 0.0f);
}

}  // namespace
