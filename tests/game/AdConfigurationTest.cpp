// The ad configuration file: the shipped one is valid; bad ones are refused naming the file and
// the field, and then the game has no ads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AdsCanvas.h"
#include "ads/UIBannerStop.h"
#include "content/AdConfiguration.h"
#include "content/AdsUi.h"
#include "platform/engine/Debug.h"
#include "tests/support/TestWorld.h"

using namespace Korvan;
namespace I = Business::Ads::Internal;

namespace {

TEST(AdConfigurationTest, TheShippedFileHasOneXiaoMiEntryWithEveryId) {
    auto result = Content::LoadAdConfiguration(Content::AdConfigurationFile(KORVAN_TEST_CONTENT_DIR));
    // The streamed message is evaluated only when the assertion fails, which is when the result
    // holds the error, so reading the error there does not throw.
    ASSERT_TRUE(std::holds_alternative<Content::AdConfiguration>(result)) << std::get<Content::AdConfigurationError>(result).message;
    const auto& config = std::get<Content::AdConfiguration>(result);
    // The size has to be asserted, not just expected, because the next line indexes the first
    // entry.
    ASSERT_EQ(config.AdNetworkParams.size(), 1u);
    const auto& p = config.AdNetworkParams[0];
    EXPECT_EQ(p.AdNetworkName, I::AdNetworkName::XiaoMi);
    for (const std::string* id : {&p.AdSdkParam->Android, &p.BannerParam->Android, &p.InterstitialParam->Android,
                                  &p.RewardParam->Android, &p.AppOpenArgs->Android})
        EXPECT_FALSE(id->empty());
}

TEST(AdConfigurationTest, BadFilesAreRefusedNamingTheFileAndTheField) {
    // A complete units block, so a case that includes it can fail only on the field it is meant to
    // test.
    const std::string units = R"("units": {"banner": {"android": "b"}, "interstitial": {"android": "i"},
                                           "reward": {"android": "r"}, "appOpen": {"android": "o"}})";
    // Wraps one entry in an otherwise valid document, which puts the error inside networks[0] and
    // not at the top level.
    auto network = [&](const std::string& inner) { return R"({"isTesting": false, "networks": [)" + inner + "]}"; };
    struct Case {
        std::string text;
        std::string field;
    };
    // Each case pairs a text with the path of the field to be blamed, and "(file)" stands for text
    // that does not parse or is not an object. Names must match exactly, so "Xiaomi" is refused
    // where "XiaoMi" is accepted. The android id is required, while ios may be left out but may
    // not be null. The last case also lacks the later units, yet banner is the one reported, so
    // the order of the checks matters.
    const std::vector<Case> cases = {
        {"{", "(file)"},
        {"[]", "(file)"},
        {R"({"networks": []})", "isTesting"},
        {R"({"isTesting": 1, "networks": []})", "isTesting"},
        {R"({"isTesting": true})", "networks"},
        {R"({"isTesting": true, "networks": {}})", "networks"},
        {network("3"), "networks[0]"},
        {network(R"({"appId": {"android": "a"}, )" + units + "}"), "networks[0].name"},
        {network(R"({"name": "Xiaomi", "appId": {"android": "a"}, )" + units + "}"), "networks[0].name"},
        {network(R"({"name": "None", "appId": {"android": "a"}, )" + units + "}"), "networks[0].name"},
        {network(R"({"name": "XiaoMi", )" + units + "}"), "networks[0].appId"},
        {network(R"({"name": "XiaoMi", "appId": {"ios": "a"}, )" + units + "}"), "networks[0].appId.android"},
        {network(R"({"name": "XiaoMi", "appId": {"android": 7}, )" + units + "}"), "networks[0].appId.android"},
        {network(R"({"name": "XiaoMi", "appId": {"android": "a", "ios": null}, )" + units + "}"), "networks[0].appId.ios"},
        {network(R"({"name": "XiaoMi", "appId": {"android": "a"}})"), "networks[0].units"},
        {network(R"({"name": "XiaoMi", "appId": {"android": "a"}, "units": {"banner": {"android": "b"}, "interstitial": {"android": "i"}, "reward": {"android": "r"}}})"),
         "networks[0].units.appOpen"},
        {network(R"({"name": "XiaoMi", "appId": {"android": "a"}, "units": {"banner": "b"}})"), "networks[0].units.banner"},
    };
    for (const Case& c : cases) {
        // The text is passed in directly, and the second argument only supplies the file name for
        // the message.
        auto result = Content::ParseAdConfiguration(c.text, "ads/ad_config.json");
        ASSERT_TRUE(std::holds_alternative<Content::AdConfigurationError>(result)) << c.text;
        const std::string& message = std::get<Content::AdConfigurationError>(result).message;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The wording after the field name is left free.
        EXPECT_EQ(message.rfind("ads/ad_config.json: " + c.field + ": ", 0), 0u) << message;
    }
    // The same building blocks parse once nothing is wrong with them, so the refusals above come
    // from the planted errors. This entry also carries the optional ios id, which must reach the
    // result.
    auto good = Content::ParseAdConfiguration(network(R"({"name": "AdMob", "appId": {"android": "a", "ios": "b"}, )" + units + "}"), "f");
    ASSERT_TRUE(std::holds_alternative<Content::AdConfiguration>(good));
    EXPECT_EQ(std::get<Content::AdConfiguration>(good).AdNetworkParams[0].AdSdkParam->iOS, "b");
}

class AdsUiTest : public Testing::TestWorld {};

TEST_F(AdsUiTest, ARefusedFileLeavesTheGameWithoutAds) {
    const auto dir = std::filesystem::temp_directory_path() / ("korvan-ads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "ads");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene is built from it.
    std::ofstream(dir / "ads" / "ad_config.json") << R"({"isTesting": "yes", "networks": []})";
    // The lambda holds dir by reference and runs during Boot, so both the variable and the
    // directory must last until Boot returns. The directory is removed only after that.
    World().SetBuildList({{"Main", [&] { Content::BuildAdsUi(dir); }}});
    World().Boot();
    std::filesystem::remove_all(dir);
    auto* canvas = World().FindObjectOfType<Business::Ads::AdsCanvas>();
    ASSERT_NE(canvas, nullptr);
    // The canvas is still built when the configuration is refused. Only the banner stop is left
    // out, both as the canvas's reference and as an object in the world.
    EXPECT_FALSE(canvas->UIBannerStop);
    EXPECT_EQ(World().FindObjectOfType<Business::Ads::UIBannerStop>(), nullptr);
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Error, "ad_config.json: isTesting: must be true or false"));
}

TEST_F(AdsUiTest, TheShippedSceneHasAValidBannerStopAtTheBottom) {
    World().SetBuildList({{"Main", [] { Content::BuildAdsUi(KORVAN_TEST_CONTENT_DIR); }}});
    World().Boot();
    Frames(2);  // the canvas is laid out
    auto* stop = World().FindObjectOfType<Business::Ads::UIBannerStop>();
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->ValidateCanvas());
    // Screen y is measured from the bottom here, so a value under half the height places the stop
    // in the lower half.
    EXPECT_LT(stop->GetScreenY(), Engine::Screen::height() / 2);
    // No error of any kind may have been logged, which also covers loading the shipped
    // configuration during Boot.
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error), 0);
}

}  // namespace
