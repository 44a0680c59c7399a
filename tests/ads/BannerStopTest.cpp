// The banner stop: its canvas checks with their messages, and its screen y with the safe area.
#include <limits>

#include "ads/UIBannerStop.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/render/Canvas.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {

using Business::Ads::UIBannerStop;
using Engine::CanvasScaler;

// Checks the screen height a banner stop reports and the canvas set-up it needs for that. The
// parameterised test builds a root, a panel and a stop from each table row, then expects either
// the lowest float with one exact error or the plain height with none. The second fixture builds a
// well-configured canvas itself, for the tests on the safe area and on the AdMob application ids.
struct CanvasCase {
    const char* name;
    bool canvas;
    Engine::RenderMode mode;
    bool scaler;
    CanvasScaler::ScaleMode scaleMode;
    Engine::Vector2 reference;
    const char* message;  // null: valid
};

class BannerStopCanvasTest : public TestWorld, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(BannerStopCanvasTest, AMisconfiguredCanvasIsLoggedAndGivesTheLowestFloat) {
    const CanvasCase& c = GetParam();
    Engine::Entity* root = Engine::Entity::Create("Ui");
    CanvasScaler* scaler = nullptr;
    // Without a canvas the row's mode is unused, and without a scaler so are its scale mode and
    // reference resolution.
    if (c.canvas) root->AddComponent<Engine::Canvas>()->SetRenderMode(c.mode);
    if (c.scaler) {
        scaler = root->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(c.scaleMode);
        scaler->SetReferenceResolution(c.reference);
    }
    // The panel between root and stop means the canvas has to be found further up than the direct
    // parent.
    Engine::Entity* child = Engine::Entity::Create("Panel", &root->GetTransform());
    Engine::Entity* stopEntity = Engine::Entity::Create("BannerStop", &child->GetTransform());
    stopEntity->GetTransform().SetPosition({0, 400, 0});
    auto* stop = stopEntity->AddComponent<UIBannerStop>();

    const float y = stop->GetScreenY();
    if (c.message) {
        EXPECT_EQ(y, -3.4028235e38f);
        // lowest() is the most negative finite float; min() would be the smallest positive normal
        // one. The literal above pins the same value independently.
        EXPECT_EQ(y, std::numeric_limits<float>::lowest());
        EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error, c.message), 1);
        // The total matters as well: the NoCanvas row lacks a scaler too, so the check has to end
        // at its first finding to log just one error.
        EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error), 1);
    } else {
        EXPECT_EQ(y, 400.0f);
        EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error), 0);
        // The scaler is used without a null check, so a row with a null message must have its
        // scaler flag set.
        EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f) << "a valid canvas matches the screen height";
    }
}

constexpr auto Overlay = Engine::RenderMode::ScreenSpaceOverlay;
constexpr auto Scale = CanvasScaler::ScaleMode::ScaleWithScreenSize;
INSTANTIATE_TEST_SUITE_P(
    Canvases, BannerStopCanvasTest,
    ::testing::Values(
        CanvasCase{"NoCanvas", false, Overlay, false, Scale, {1000, 1000}, "UIBannerStop must a child of a Canvas."},
        CanvasCase{"WorldSpace", true, Engine::RenderMode::WorldSpace, true, Scale, {1000, 1000},
                   "The parent Canvas of UIBannerStop must use ScreenSpaceOverlay RenderMode."},
        CanvasCase{"NoScaler", true, Overlay, false, Scale, {1000, 1000},
                   "The parent Canvas of UIBannerStop must have a CanvasScaler component."},
        CanvasCase{"ConstantPixels", true, Overlay, true, CanvasScaler::ScaleMode::ConstantPixelSize, {1000, 1000},
                   "The parent CanvasScaler of UIBannerStop must use ScaleWithScreenSize UIScaleMode."},
        CanvasCase{"PhoneResolution", true, Overlay, true, Scale, {1080, 1920},
                   "The ReferenceResolution of the UIBannerStop's CanvasScaler must be 1000 * 1000"},
        CanvasCase{"Valid", true, Overlay, true, Scale, {1000, 1000}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class BannerStopTest : public TestWorld {
protected:
    // The render mode is left at the component's default, so the tests built on this rely on that
    // default being accepted as an overlay. The x of 7 and z of 3 are there to show later that a
    // move in y leaves them alone.
    UIBannerStop& StopAt(float y) {
        Engine::Entity* root = Engine::Entity::Create("Ui");
        root->AddComponent<Engine::Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(Scale);
        scaler->SetReferenceResolution({1000, 1000});
        Engine::Entity* e = Engine::Entity::Create("BannerStop", &root->GetTransform());
        e->GetTransform().SetPosition({7, y, 3});
        return *e->AddComponent<UIBannerStop>();
    }
};

TEST_F(BannerStopTest, TheSafeAreaInsetOfTheStopsHalfCorrectsItsHeight) {
    Engine::Screen::SetSize(1080, 2000);
    Engine::Screen::SetSafeArea({0, 100, 1080, 1850});  // 100 px at the bottom, 50 at the top
    UIBannerStop& low = StopAt(200);
    UIBannerStop& high = StopAt(1500);
    // The screen's half is at 1000. The stop at 200 lies below it and is raised by the bottom
    // inset, 200 + 100 = 300; the one at 1500 lies above it and is lowered by the top inset, 1500
    // - 50 = 1450.
    EXPECT_EQ(low.GetScreenY(), 300.0f);
    EXPECT_EQ(high.GetScreenY(), 1450.0f);
    // The new height is in the lower half, so a further correction would show up as 400.
    high.SetWorldPositionY(300);
    EXPECT_EQ(high.GetScreenY(), 300.0f) << "a placed stop is reported as it is";
    EXPECT_EQ(high.GetTransform().Position(), Engine::Vector3(7, 300, 3));
}

TEST_F(BannerStopTest, AdMobWorksOnlyWithBothApplicationIds) {
    namespace I = Business::Ads::Internal;
    UIBannerStop& stop = StopAt(100);
    auto entry = [](I::AdNetworkName name, std::string android, std::string ios) {
        Business::Ads::AdNetworkParam p;
        p.AdNetworkName = name;
        p.AdSdkParam = std::make_shared<I::AdSDKParam>(I::AdSDKParam{std::move(android), std::move(ios)});
        return p;
    };
    std::string android, ios;
    stop.AdNetworkParams = {entry(I::AdNetworkName::XiaoMi, "x", "y")};
    EXPECT_FALSE(stop.IsAdMobWorking(android, ios));
    // An entry of another network leaves the output strings untouched.
    EXPECT_EQ(android, "");
    stop.AdNetworkParams = {entry(I::AdNetworkName::AdMob, "a", " ")};
    // A single space does not count as an id. The Android id is still written out although the
    // answer is false, so callers must go by the return value and not by the strings.
    EXPECT_FALSE(stop.IsAdMobWorking(android, ios));
    EXPECT_EQ(android, "a");
    stop.AdNetworkParams.push_back(entry(I::AdNetworkName::AdMob, "b", "c"));
    // The incomplete first entry does not end the search: the second AdMob entry has both ids and
    // decides the result.
    EXPECT_TRUE(stop.IsAdMobWorking(android, ios));
    EXPECT_EQ(ios, "c");
}

}  // namespace
}  // namespace Korvan::Testing
