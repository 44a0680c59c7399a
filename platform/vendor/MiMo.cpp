/*
 * Keeps the ad bridge in the current world under the type InstalledBridge. Find copies the shared
 * pointer, so the caller shares ownership, or gives null without an Install.
 */
#include "platform/vendor/MiMo.h"

#include "platform/engine/World.h"

namespace Korvan::Vendor {
namespace {
struct InstalledBridge {
    std::shared_ptr<IMiMo> bridge;
};
}  // namespace

void MiMoClass::Install(std::shared_ptr<IMiMo> bridge) {
    Engine::World::Current().Context<InstalledBridge>().bridge = std::move(bridge);
}

std::shared_ptr<IMiMo> MiMoClass::Find() {
    const InstalledBridge* installed = Engine::World::Current().FindContext<InstalledBridge>();
    return installed ? installed->bridge : nullptr;
}

}  // namespace Korvan::Vendor
