/*
 * Sets up the simulated ad platform for one run and plays the viewer where no person does. The
 * constructor turns the options into a vendor, opens its log, sets the network state and installs
 * the vendor behind three platform classes; from then on VendorClock moves it at each frame's end
 * and View reacts to its screen. With ads disabled m_Vendor stays null, which View and
 * AnswerConsent check before doing anything.
 */
#include "app/AdSession.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>

#include "ads/AdHub.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/vendor/MiMo.h"

namespace Korvan::App {

namespace {
// Hands the vendor its clock at the end of every frame: what falls due is answered then and
// reaches the game at the start of the next frame.
class VendorClock final : public Engine::WorldSystem {
public:
    std::shared_ptr<Vendor::SimulatedVendor> vendor;
    void EndOfFrame() override {
        if (vendor) vendor->AdvanceTo(GetWorld().GetTime().unscaledTime, GetWorld().GetTime().time);
    }
};

// "0.5-2" splits at the first dash into 0.5 and 2. The used count must cover each half, so "2s"
// fails; a leading minus leaves an empty first half, on which stod throws.
std::optional<std::pair<double, double>> ParseRange(const std::string& text) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    try {
        size_t used = 0;
        const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
        const double lo = std::stod(a, &used);
        if (used != a.size()) return std::nullopt;
        const double hi = std::stod(b, &used);
        // The negated comparisons also reject NaN, which would slip through a plain lo < 0 test.
        if (used != b.size() || !(lo >= 0) || !(hi >= lo) || hi > 3600) return std::nullopt;
        return std::make_pair(lo, hi);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace

void AddAdOptions(CLI::App& play, AdOptions& o) {
    play.add_option("--ad-fill", o.fill, "Share of ad loads the simulated network fills, 0 to 1")->check(CLI::Range(0.0, 1.0))->capture_default_str();
    // The check does more than validate: it stores the two parsed bounds in the options, and CLI11
    // takes its empty result for a pass. Without the option the struct's own defaults stand, which
    // equal "0.5-2".
    play.add_option("--ad-latency", o.latency, "Seconds until a load is answered, MIN-MAX")
        ->check([&o](const std::string& text) -> std::string {
            auto range = ParseRange(text);
            if (!range) return "must be MIN-MAX in seconds (0 <= MIN <= MAX), e.g. 0.5-2, not \"" + text + "\"";
            o.latencyMin = range->first;
            o.latencyMax = range->second;
            return {};
        })
        ->capture_default_str();
    play.add_option("--ad-show-fail", o.showFail, "Share of shows of a loaded ad that fail, 0 to 1")->check(CLI::Range(0.0, 1.0))->capture_default_str();
    play.add_flag("--ad-init-fail", o.initFail, "The ad SDK fails to start");
    play.add_flag("--sign-in-fail", o.signInFail, "The vendor sign-in fails (no ads this run)");
    play.add_flag("--offline", o.offline, "No internet connection (the ads wait for one)");
    play.add_option("--consent", o.consent, "Answer to the privacy dialog: accept or refuse (headless default: accept)")
        ->check(CLI::IsMember({"accept", "refuse"}));
    play.add_flag("--no-ads", [&o](int64_t) { o.enabled = false; }, "Play without the simulated ad platform");
    play.add_option("--ads-log", o.logFile, "Write the wire log (JSON lines) to FILE");
}

bool SystemNetworkReachable() {
    std::error_code ec;
    // With the error code overload a missing directory gives an empty loop and so false. "unknown"
    // counts as up because some interfaces, tunnels among them, do not report a state.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string s;
        if (state >> s && (s == "up" || s == "unknown")) return true;
    }
    return false;
}

AdSession::AdSession(Engine::World& world, const AdOptions& options, uint32_t seed, bool headless) : m_Headless(headless) {
    if (!options.enabled) return;
    Engine::World::Scope scope(world);
    Vendor::SimulatedVendorOptions v;
    v.fillRate = options.fill;
    v.latencyMin = options.latencyMin;
    v.latencyMax = options.latencyMax;
    v.showFailRate = options.showFail;
    v.initFails = options.initFail;
    v.signInFails = options.signInFail;
    v.offline = options.offline;
    v.seed = seed;
    if (Engine::Prefs::GetInt(c_ConsentKey, 0) == 1) v.storedConsent = true;
    m_Vendor = std::make_shared<Vendor::SimulatedVendor>(v);
    // A log that cannot be opened ends the set-up before anything is installed; Ok tells the
    // caller by m_Error, which Open has to fill in.
    if (!options.logFile.empty() && !m_Vendor->Log().Open(options.logFile, &m_Error)) return;

    const bool online = !options.offline && SystemNetworkReachable();
    Engine::Application::SetInternetReachability(online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : Engine::NetworkReachability::NotReachable);
    Vendor::MiMoClass::Install(m_Vendor);
    Vendor::PrivacyClass::Install(m_Vendor);
    Vendor::SDKAndroid::Install(m_Vendor);
    world.System<VendorClock>().vendor = m_Vendor;
    // Headless without the option gives true, since an empty text is not "refuse". In a window
    // without the option it stays unset and the player answers.
    if (headless || !options.consent.empty()) m_ViewerConsent = options.consent != "refuse";
    m_Subscriptions.Add(Business::Ads::AdHub::Singleton().InterstitilaOpening, this, &AdSession::OnInterstitialOpening);
}

AdSession::~AdSession() = default;

bool AdSession::Ok(std::string* reason) const {
    if (reason) *reason = m_Error;
    return m_Error.empty();
}

void AdSession::AnswerConsent(bool consent) {
    if (!m_Vendor) return;
    if (consent) Engine::Prefs::SetInt(c_ConsentKey, 1);
    m_Vendor->AnswerConsent(consent);
}

void AdSession::View() {
    if (!m_Vendor) return;
    // Most frames nothing changed and no ad is up: no copy of the screen.
    const uint64_t version = m_Vendor->ScreenVersion();
    // An ad that is up keeps View running at an unchanged version, because its end depends on the
    // clock alone.
    if (version == m_SeenVersion && !m_FullScreenUp) return;
    m_SeenVersion = version;
    const Vendor::VendorScreen screen = m_Vendor->Screen();
    m_FullScreenUp = screen.fullScreen.has_value();
    if (screen.consentDialog && m_ViewerConsent) {
        AnswerConsent(*m_ViewerConsent);
        m_ViewerConsent.reset();  // one answer per dialog
    }
    if (!m_Headless) return;
    // m_ClosingAd holds back further close calls until the screen is seen without an ad. An ad
    // shown at 10 s for 5 s is closed in the first View at 15 s or later.
    if (!screen.fullScreen) {
        m_ClosingAd = false;
    } else if (!m_ClosingAd && m_Vendor->Clock() - screen.fullScreen->shownAt >= screen.fullScreen->duration) {
        m_Vendor->CloseFullScreenAd();
        m_ClosingAd = true;
    }
}

int AdSession::TakeInterstitialsOpened() {
    const int n = m_Interstitials;
    m_Interstitials = 0;
    return n;
}

}  // namespace Korvan::App
