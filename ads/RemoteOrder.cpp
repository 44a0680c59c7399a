/*
 * Keeps a per-world list of remote integer settings, one for each ad network, and turns a
 * network's name into its order number. The startup hook has InitRemoteSettings build the list,
 * and GetOrder then searches it by key. A lookup made before that, or for a name without a
 * setting, gives 0, so callers need no check of their own.
 */
#include "ads/RemoteOrder.h"

#include <string>

#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal {
namespace {
struct RemoteOrderSettings {
    std::optional<std::vector<Essential::RemoteSetting<int32_t>>> s_RemoteAdOrders;
};
}  // namespace

void RemoteOrder::AddStartupHook(Engine::World& world) { world.AddStartupHookAfterSceneLoad(&RemoteOrder::InitRemoteSettings); }

void RemoteOrder::InitRemoteSettings() {
    std::vector<Essential::RemoteSetting<int32_t>> settings;
    // The optional from ToString is dereferenced unchecked, so every value from 1 up to the count
    // must have a name.
    for (int32_t value = 1; value < c_AdNetworkNameCount; ++value)
        settings.emplace_back(std::string(c_Pre) + std::string(*ToString(static_cast<AdNetworkName>(value))), 0);
    Engine::World::Current().Context<RemoteOrderSettings>().s_RemoteAdOrders = std::move(settings);
}

std::vector<Essential::RemoteSetting<int32_t>>* RemoteOrder::RemoteAdOrders() {
    RemoteOrderSettings* orders = Engine::World::Current().FindContext<RemoteOrderSettings>();
    return orders && orders->s_RemoteAdOrders ? &*orders->s_RemoteAdOrders : nullptr;
}

int32_t RemoteOrder::GetOrder(AdNetworkName name) {
    if (name == AdNetworkName::None) return 0;
    const auto* settings = RemoteAdOrders();
    const std::optional<std::string_view> text = ToString(name);
    if (!settings || !text) return 0;
    const std::string key = std::string(c_Pre) + std::string(*text);
    for (const auto& s : *settings)
        if (s.Key() == key) return s.Remote();
    return 0;
}

std::optional<std::vector<int32_t>> RemoteOrder::GetOrders(const std::vector<AdNetworkParam>& params) {
    if (params.empty()) return std::nullopt;
    std::vector<int32_t> orders;
    orders.reserve(params.size());
    // Results stay aligned with the input: order i belongs to params[i], and repeated networks get
    // the same number.
    for (const AdNetworkParam& p : params) orders.push_back(GetOrder(p.AdNetworkName));
    return orders;
}

}  // namespace Korvan::Business::Ads::Internal
