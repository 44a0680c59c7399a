#pragma once
// Turns the configured network list into networks and their loaders: validates it (every name
// once), gives each entry its remote order, sorts by it (stable), writes the hub's handlers into
// the unit records and creates one network per entry, one frame apart.
//
// The list is shared with the caller and changed in place (orders, sequence, handlers), as the
// configuration's entries are.
#include <memory>
#include <vector>

#include "ads/AdEventParam.h"
#include "ads/AdNetwork.h"
#include "ads/AdNetworkLoader.h"
#include "platform/engine/Task.h"

namespace Korvan::Business::Ads::Internal {

using AdNetworkParams = std::shared_ptr<std::vector<AdNetworkParam>>;

class AdScheduler {
public:
    AdScheduler() = default;

    // Null when the list is invalid or there are no handlers. An entry that lacks a unit record
    // the handlers go into ends the creation with std::invalid_argument.
    Engine::Task<std::shared_ptr<AdNetworkLoader>> CreateAdNetworkLoader(AdNetworkParams adNetworkParams,
                                                                         const AdEventParam* adEventParam);

    bool IsAdNetworkParamsValid(std::vector<AdNetworkParam>* adNetworkParams);

private:
    Engine::Task<std::shared_ptr<AdNetworkLoader>> CreateAdNetworks(AdNetworkParams adNetworkParams,
                                                                    const AdEventParam* adEventParam);
};

}  // namespace Korvan::Business::Ads::Internal
