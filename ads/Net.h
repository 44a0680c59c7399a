#pragma once
// Whether the device can reach the internet (through a carrier data network or a local network),
// as the engine's application reports it.
#include "platform/engine/Application.h"

namespace Korvan::Business::Ads::Internal {

class Net {
public:
    static bool IsReachable() {
        const Engine::NetworkReachability r = Engine::Application::internetReachability();
        return r == Engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
               r == Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

}  // namespace Korvan::Business::Ads::Internal
