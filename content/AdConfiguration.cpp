/*
 * Turns the ad configuration JSON into one parameter record per network, or into the first error
 * met. Loading reads the file's bytes into a string and hands it to the parser, which walks the
 * document from the top and returns at the first field that is missing or has the wrong type. The
 * result holds either a finished configuration or an error, so a caller never gets a half-filled
 * one. Keys the parser does not ask for are ignored.
 */
#include "content/AdConfiguration.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Korvan::Content {

namespace {
namespace I = Business::Ads::Internal;
using Json = nlohmann::json;

// Joins file, JSON path and complaint with colons, so a message ends like "ad_config.json:
// networks[0].name: is missing". The parser returns it directly as its result, ReadIds as its
// optional.
AdConfigurationError Refused(const std::filesystem::path& file, const std::string& field, const std::string& what) {
    return {file.string() + ": " + field + ": " + what};
}

// Reads an id record { "android": "...", "ios": "..." } ("ios" may be left out). Empty on
// success, else the error.
std::optional<AdConfigurationError> ReadIds(const Json& parent, const char* key, const std::string& path,
                                            const std::filesystem::path& file, std::string& android, std::string& ios) {
    auto it = parent.find(key);
    if (it == parent.end()) return Refused(file, path, "is missing");
    if (!it->is_object()) return Refused(file, path, "must be an object with \"android\" (and \"ios\")");
    auto a = it->find("android");
    if (a == it->end()) return Refused(file, path + ".android", "is missing");
    if (!a->is_string()) return Refused(file, path + ".android", "must be a string");
    // Written before "ios" is looked at, so a failing call can leave the outputs partly filled;
    // the parser drops the whole record in that case.
    android = a->get<std::string>();
    // Without an "ios" key the output keeps the value the caller passed in, here that of a newly
    // made parameter object.
    auto i = it->find("ios");
    if (i != it->end()) {
        if (!i->is_string()) return Refused(file, path + ".ios", "must be a string");
        ios = i->get<std::string>();
    }
    return std::nullopt;
}

// Tries the enum values from 0 up to the count and compares their text exactly, so a name in
// another case does not match. This needs the enum to be numbered without gaps from 0.
std::optional<I::AdNetworkName> NetworkNamed(const std::string& text) {
    for (int32_t v = 0; v < I::c_AdNetworkNameCount; ++v) {
        auto name = static_cast<I::AdNetworkName>(v);
        if (I::ToString(name) == text) return name;
    }
    return std::nullopt;
}
}  // namespace

std::filesystem::path AdConfigurationFile(const std::filesystem::path& contentDir) { return contentDir / "ads" / "ad_config.json"; }

AdConfigurationResult LoadAdConfiguration(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refused(file, "(file)", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The parser does not open the path; it goes into the error messages.
    return ParseAdConfiguration(text.str(), file);
}

AdConfigurationResult ParseAdConfiguration(std::string_view text, const std::filesystem::path& file) {
    Json doc;
    // The library reports malformed text by throwing; catching it here turns that into an ordinary
    // refusal with the parser's own explanation.
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        return Refused(file, "(file)", std::string("is not valid JSON: ") + e.what());
    }
    // Valid JSON can also be an array or a number. Unchecked, that would be reported as a missing
    // "isTesting", because find on a non-object finds nothing.
    if (!doc.is_object()) return Refused(file, "(file)", "must be a JSON object");
    AdConfiguration config;
    auto testing = doc.find("isTesting");
    if (testing == doc.end()) return Refused(file, "isTesting", "is missing");
    if (!testing->is_boolean()) return Refused(file, "isTesting", "must be true or false");
    config.IsTesting = testing->get<bool>();

    auto networks = doc.find("networks");
    if (networks == doc.end()) return Refused(file, "networks", "is missing");
    if (!networks->is_array()) return Refused(file, "networks", "must be an array");
    for (size_t n = 0; n < networks->size(); ++n) {
        const Json& entry = (*networks)[n];
        const std::string path = "networks[" + std::to_string(n) + "]";
        if (!entry.is_object()) return Refused(file, path, "must be an object with \"name\", \"appId\" and \"units\"");
        Business::Ads::AdNetworkParam p;
        auto name = entry.find("name");
        if (name == entry.end()) return Refused(file, path + ".name", "is missing");
        if (!name->is_string()) return Refused(file, path + ".name", "must be a string");
        auto known = NetworkNamed(name->get<std::string>());
        // None is an enum value but not a network one can configure, so it is refused like an
        // unknown name.
        if (!known || *known == I::AdNetworkName::None)
            return Refused(file, path + ".name", "unknown ad network \"" + name->get<std::string>() + "\" (XiaoMi, AdMob, ...)");
        p.AdNetworkName = *known;

        // Made before the ids are read, because ReadIds writes straight into the object's strings.
        p.AdSdkParam = std::make_shared<I::AdSDKParam>();
        if (auto e = ReadIds(entry, "appId", path + ".appId", file, p.AdSdkParam->Android, p.AdSdkParam->iOS)) return *e;

        // A network must give all four units, even one it does not use. A gap in the second entry
        // is reported as, for example, "networks[1].units.reward.android".
        auto units = entry.find("units");
        if (units == entry.end()) return Refused(file, path + ".units", "is missing");
        if (!units->is_object()) return Refused(file, path + ".units", "must be an object with banner, interstitial, reward and appOpen");
        const std::string u = path + ".units.";
        p.BannerParam = std::make_shared<I::BannerParam>();
        p.InterstitialParam = std::make_shared<I::InterstitialParam>();
        p.RewardParam = std::make_shared<I::RewardParam>();
        p.AppOpenArgs = std::make_shared<I::AppOpenArgs>();
        if (auto e = ReadIds(*units, "banner", u + "banner", file, p.BannerParam->Android, p.BannerParam->iOS)) return *e;
        if (auto e = ReadIds(*units, "interstitial", u + "interstitial", file, p.InterstitialParam->Android, p.InterstitialParam->iOS)) return *e;
        if (auto e = ReadIds(*units, "reward", u + "reward", file, p.RewardParam->Android, p.RewardParam->iOS)) return *e;
        if (auto e = ReadIds(*units, "appOpen", u + "appOpen", file, p.AppOpenArgs->Android, p.AppOpenArgs->iOS)) return *e;
        // Reached once the whole entry has passed. File order and repeated networks are kept, and
        // an empty array is accepted as a configuration without networks.
        config.AdNetworkParams.push_back(std::move(p));
    }
    return config;
}

}  // namespace Korvan::Content
