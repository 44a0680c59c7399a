/*
 * Builds the ad networks from the configured list as a coroutine spread over frames. The list is
 * first checked and given its orders, then sorted, and each entry receives the hub's handlers
 * before its network is created and handed to the loader. The handler record is a plain pointer
 * read again after each wait, so it must outlive the task.
 */
#include "ads/AdScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ads/RemoteOrder.h"

namespace Korvan::Business::Ads::Internal {
namespace {
// About one frame of game time.
constexpr float c_FrameDelay = 0.001f;

std::string Describe(size_t index, const AdNetworkParam& p) {
    const auto name = ToString(p.AdNetworkName);
    return "AdNetworkParams[" + std::to_string(index) + "] (" + std::string(name ? *name : "unknown network") + ")";
}

// The exception leaves the coroutine at the first entry without the record, and the caller then
// gets no loader, even if earlier networks were already created.
template <class Record>
Record& Require(const std::shared_ptr<Record>& record, size_t index, const AdNetworkParam& p, const char* field) {
    if (!record) throw std::invalid_argument(Describe(index, p) + " has no " + field + "; every network needs it.");
    return *record;
}
}  // namespace

bool AdScheduler::IsAdNetworkParamsValid(std::vector<AdNetworkParam>* params) {
    if (!params || params->empty()) return false;
    // Orders are matched to entries by index, so this has to run before the list is sorted.
    const auto orders = RemoteOrder::GetOrders(*params);
    if (!orders || orders->size() != params->size()) return false;
    for (size_t i = 0; i < params->size(); ++i) {
        const AdNetworkName name = (*params)[i].AdNetworkName;
        // The entry counts itself, so a unique name gives exactly 1. In a list A, B, B the first B
        // counts 2 and the list is refused.
        const auto same = std::count_if(params->begin(), params->end(),
                                        [name](const AdNetworkParam& p) { return p.AdNetworkName == name; });
        if (same != 1) return false;
        (*params)[i].Order = (*orders)[i];
    }
    return true;
}

Engine::Task<std::shared_ptr<AdNetworkLoader>> AdScheduler::CreateAdNetworkLoader(AdNetworkParams params,
                                                                                  const AdEventParam* adEventParam) {
    if (!IsAdNetworkParamsValid(params.get()) || !adEventParam) co_return nullptr;
    co_return co_await CreateAdNetworks(std::move(params), adEventParam);
}

Engine::Task<std::shared_ptr<AdNetworkLoader>> AdScheduler::CreateAdNetworks(AdNetworkParams params,
                                                                             const AdEventParam* e) {
    co_await Engine::Delay(c_FrameDelay);
    if (!params || !e) co_return nullptr;
    auto loader = std::make_shared<AdNetworkLoader>();
    // Entries with equal orders keep their configured sequence: orders 2, 1, 1 put the second
    // entry first, then the third, then the first.
    std::stable_sort(params->begin(), params->end(),
                     [](const AdNetworkParam& a, const AdNetworkParam& b) { return a.Order < b.Order; });
    for (size_t i = 0; i < params->size(); ++i) {
        // By index: nothing else writes the list while this runs, but it is re-read after every wait.
        const AdNetworkParam& p = (*params)[i];
        // The handlers must be in the records before Create, because the placements subscribe them
        // from there in their constructors. A banner record is not required here and gets no
        // handlers.
        AppOpenArgs& appOpen = Require(p.AppOpenArgs, i, p, "AppOpenArgs");
        appOpen.Opening = e->AppOpenOpening;
        appOpen.Closed = e->AppOpenClosed;
        InterstitialParam& interstitial = Require(p.InterstitialParam, i, p, "InterstitialParam");
        interstitial.Opening = e->InterstitialOpening;
        interstitial.Closed = e->InterstitialClosed;
        RewardParam& reward = Require(p.RewardParam, i, p, "RewardParam");
        reward.Opening = e->RewardOpening;
        reward.Rewarded = e->Rewarded;
        reward.Closed = e->RewardClosed;
        loader->SplitAdNetwork(AdNetworkFactory::Create(p));
        // The wait also follows the last entry, so the loader is returned one delay after the
        // final network.
        co_await Engine::Delay(c_FrameDelay);
    }
    co_return loader;
}

}  // namespace Korvan::Business::Ads::Internal
