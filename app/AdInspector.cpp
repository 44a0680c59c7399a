/*
 * Draws the inspector's contents afresh on each call from live state: the loaders supply the
 * placements, the vendor's wire log supplies the counts and errors, and the hub says whether the
 * networks exist yet. One template serves the four formats because their loaders offer the same
 * queries.
 */
#include "app/AdInspector.h"

#include <algorithm>

#include <SDL_keycode.h>
#include <imgui.h>

#include "ads/AdHub.h"
#include "ads/AdRule.h"
#include "ads/AppOpenLoader.h"
#include "ads/BannerLoader.h"
#include "app/AdSession.h"

namespace Korvan::App {

namespace {
using Business::Ads::AdHub;
using Business::Ads::AdRule;
namespace I = Business::Ads::Internal;

// The format text is both the header label and the key into the log, so it must match the log's
// spelling: "Banner" counts calls named "LoadBanner".
template <class Loader>
void Placements(const char* format, const Loader& loader, const Vendor::WireLog& log) {
    if (!ImGui::CollapsingHeader(format, ImGuiTreeNodeFlags_DefaultOpen)) return;
    const auto reserve = loader.ReserveQueue();
    int index = 0;
    for (const auto& ad : loader.Ads()) {
        // Counted before the null check, so a number stays tied to its slot: with slot 1 empty,
        // the next ad is still #2.
        ++index;
        if (!ad) continue;
        const bool working = ad == loader.WorkingAd();
        const bool reserved = std::find(reserve.begin(), reserve.end(), ad) != reserve.end();
        ImGui::Text("  #%d  %s%s%s%s", index, ad->IsRequesting() ? "requesting " : "", ad->IsReady() ? "ready " : "",
                    working ? "working " : "", reserved ? "in reserve" : "");
    }
    if (loader.Ads().empty()) ImGui::TextDisabled("  no placement (yet)");
    const std::string f = format;
    const int loads = log.Count(f, "Load" + f), fills = log.Count(f, "OnAdLoadSuccess");
    const int loadFails = log.Count(f, "OnAdLoadFailed"), showFails = log.Count(f, "OnAdFailedToShow");
    ImGui::Text("  loads %d   fills %d   failures %d (load %d, show %d)", loads, fills, loadFails + showFails, loadFails, showFails);
    std::string lastError = "none";
    // A later match overwrites an earlier one, so the last in the log's order wins; the time is
    // cut to whole seconds, 12.9 showing as 12.
    for (const auto& e : log.Recent())
        if (e.format == f && (e.name == "OnAdLoadFailed" || e.name == "OnAdFailedToShow"))
            lastError = e.name + " at " + std::to_string(static_cast<int>(e.t)) + " s";
    ImGui::Text("  last error: %s", lastError.c_str());
}
}  // namespace

int AdInspector::ToggleKey() const { return SDLK_F2; }

void AdInspector::Contents() {
    Vendor::SimulatedVendor* platform = m_Session.Platform();
    if (!platform) {
        ImGui::TextUnformatted("No ad platform (--no-ads).");
        return;
    }
    const Vendor::WireLog& log = platform->Log();
    AdHub& hub = AdHub::Singleton();
    const I::AdNetworkLoader* networks = hub.NetworkLoader();
    if (!networks) ImGui::TextColored({1, 0.8f, 0.3f, 1}, hub.IsWaitingForConnection() ? "Waiting for a connection" : "Ads not started (consent / sign-in)");

    Placements("Banner", I::BannerLoader::Singleton(), log);
    // Interstitials and rewards are reached through the network loader, which may be null; the
    // banner and app-open loaders are singletons and are drawn either way.
    if (networks) {
        Placements("Interstitial", networks->Interstitials(), log);
        Placements("Reward", networks->Rewards(), log);
    }
    Placements("AppOpen", I::AppOpenLoader::Singleton(), log);

    if (ImGui::CollapsingHeader("Rules", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Text("  Interstitial: next show allowed in %.1f s", AdRule::InterstitialRule().SecondsUntilAllowed());
        ImGui::Text("  AppOpen:      next show allowed in %.1f s", AdRule::AppOpenRule().SecondsUntilAllowed());
    }
    if (ImGui::CollapsingHeader("Wire", ImGuiTreeNodeFlags_DefaultOpen)) {
        const auto recent = log.Recent();
        // With 20 entries the loop shows indexes 19 down to 6; with fewer than 14 it stops at
        // index 0.
        const size_t shown = std::min<size_t>(recent.size(), 14);
        for (size_t k = 0; k < shown; ++k) {  // newest first
            const auto& e = recent[recent.size() - 1 - k];
            ImGui::TextColored(e.callback ? ImVec4{0.5f, 0.85f, 1, 1} : ImVec4{1, 1, 1, 1}, "%7.2f %s %s %s", e.t,
                               e.callback ? "<-" : "->", e.name.c_str(), e.format.c_str());
        }
    }
}

}  // namespace Korvan::App
