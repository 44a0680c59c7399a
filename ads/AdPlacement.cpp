/*
 * Supplies the default one-frame request and an already finished task for placements.
 */
#include "ads/AdPlacement.h"

namespace Korvan::Business::Ads::Internal {

Engine::Task<> AdPlacement::Request() { co_await Engine::NextFrame{}; }

Engine::Task<> AdPlacement::Completed() { co_return; }

}  // namespace Korvan::Business::Ads::Internal
