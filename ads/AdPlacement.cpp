#include "ads/AdPlacement.h"

namespace Korvan::Business::Ads::Internal {

Engine::Task<> AdPlacement::Request() { co_await Engine::NextFrame{}; }

}  // namespace Korvan::Business::Ads::Internal
