#pragma once
// The networks' places in the waterfall, from remote settings "AdOrder_" + network name (default
// 0). No source fills these settings, so every order is 0 and the configured sequence holds.
#include <cstdint>
#include <optional>
#include <vector>

#include "ads/AdNetwork.h"
#include "essential/remote/RemoteSetting.h"

namespace Korvan::Engine {
class World;
}

namespace Korvan::Business::Ads::Internal {

class RemoteOrder {
public:
    static constexpr const char* c_Pre = "AdOrder_";

    // Runs InitRemoteSettings once the world's first scene has loaded.
    static void AddStartupHook(Engine::World& world);
    // One setting per network name but None, in value order.
    static void InitRemoteSettings();

    static int32_t GetOrder(AdNetworkName adNetworkName);
    // Nothing for an empty list; otherwise one order per entry.
    static std::optional<std::vector<int32_t>> GetOrders(const std::vector<AdNetworkParam>& adNetworkParams);

    // The settings of the current world; null before InitRemoteSettings.
    static std::vector<Essential::RemoteSetting<int32_t>>* RemoteAdOrders();
};

}  // namespace Korvan::Business::Ads::Internal
