/*
 * Gives each full-screen placement its unit identifier and subscribes the handlers from its
 * record. A null record yields an empty identifier and no handlers.
 */
#include "ads/FullScreenAd.h"

#include "ads/ActionEx.h"

namespace Korvan::Business::Ads::Internal {

Interstitial::Interstitial(const std::shared_ptr<InterstitialParam>& p) : FullScreenAd(p ? p->Android : std::string()) {
    if (!p || !p->Closed) return;
    Opening.Add(p->Opening);
    Closed.Add(p->Closed);
}

Reward::Reward(const std::shared_ptr<RewardParam>& p) : FullScreenAd(p ? p->Android : std::string()) {
    if (!p) return;
    Opening.Add(p->Opening);
    // A handler subscribed twice would grant one reward twice.
    if (!ActionEx::Exists(Rewarded, p->Rewarded)) Rewarded.Add(p->Rewarded);
    Closed.Add(p->Closed);
}

// The base is initialized before the member, so the identifier is read before args is moved away.
AppOpen::AppOpen(std::shared_ptr<AppOpenArgs> args)
    : FullScreenAd(args ? args->Android : std::string()), b_Args(std::move(args)) {
    if (!b_Args) return;
    Opening.Add(b_Args->Opening);
    Closed.Add(b_Args->Closed);
}

}  // namespace Korvan::Business::Ads::Internal
