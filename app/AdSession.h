#pragma once
// The ads of one run of the game: the simulated platform side installed in the world (the ad
// bridge, the consent dialog, the game-center wrapper), its clock stepped at the end of every
// frame, the wire log, the connection state, and the simulated viewer that answers the screens
// of the platform side in headless runs. The `korvan play` options that set it up live here too.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/World.h"
#include "platform/vendor/SimulatedVendor.h"

namespace CLI {
class App;
}

namespace Korvan::App {

struct AdOptions {
    bool enabled = true;
    double fill = 0.9;
    std::string latency = "0.5-2";
    double latencyMin = 0.5, latencyMax = 2.0;  // from `latency`, once checked
    double showFail = 0;
    bool initFail = false;
    bool signInFail = false;
    bool offline = false;
    std::string consent;  // "", "accept" or "refuse"
    std::string logFile;
};

// Adds the ad options to a `play` command. The values are checked while the command line is
// parsed: a bad one is refused with a message naming the option.
void AddAdOptions(CLI::App& play, AdOptions& options);

// The prefs key of the player's consent (1 once given). A refusal is not kept: the player is
// asked again at the next start rather than locked out of the game.
inline constexpr const char* c_ConsentKey = "PrivacyConsent";

class AdSession {
public:
    // Before the world boots. `headless`: the simulated viewer answers the consent dialog (accept
    // unless --consent refuse) and closes each full-screen ad when it has run its time.
    AdSession(Engine::World& world, const AdOptions& options, uint32_t seed, bool headless);
    ~AdSession();
    AdSession(const AdSession&) = delete;
    AdSession& operator=(const AdSession&) = delete;

    // False (with the reason) when the wire log cannot be written.
    bool Ok(std::string* reason = nullptr) const;
    // Once per frame, after the world has stepped: the simulated viewer (headless only).
    void View();

    // The player's answers, from the window.
    void AnswerConsent(bool consent);

    Vendor::SimulatedVendor* Platform() const { return m_Vendor.get(); }
    // Interstitials opened since the last call.
    int TakeInterstitialsOpened();

private:
    void OnInterstitialOpening() { ++m_Interstitials; }

    std::shared_ptr<Vendor::SimulatedVendor> m_Vendor;
    std::string m_Error;
    bool m_Headless = false;
    std::optional<bool> m_ViewerConsent;
    bool m_ClosingAd = false;
    uint64_t m_SeenVersion = ~0ull;
    bool m_FullScreenUp = false;
    int m_Interstitials = 0;
    Engine::Subscriptions m_Subscriptions;
};

// The system's network state: reachable when an interface other than loopback is up.
bool SystemNetworkReachable();

}  // namespace Korvan::App
