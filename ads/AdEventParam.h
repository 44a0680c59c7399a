#pragma once
// The hub's handlers, carried by the scheduler into the placements' parameter records.
#include <cstdint>

#include "platform/engine/Event.h"

namespace Korvan::Business::Ads {

struct AdEventParam {
    Engine::Callback<> AppOpenOpening;
    Engine::Callback<> AppOpenClosed;
    Engine::Callback<> InterstitialOpening;
    Engine::Callback<> InterstitialClosed;
    Engine::Callback<> RewardOpening;
    Engine::Callback<uint32_t> Rewarded;
    Engine::Callback<> RewardClosed;
};

}  // namespace Korvan::Business::Ads
