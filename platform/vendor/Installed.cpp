/*
 * Stores the consent dialog and the game-center wrapper in the current world and hands them out
 * again, and turns an account record into a MiAccountInfo. Each object sits in a struct type of
 * its own, by which the world tells them apart, and the finders give null where nothing was
 * installed.
 */
#include <charconv>

#include "platform/engine/World.h"
#include "platform/vendor/Privacy.h"
#include "platform/vendor/SDKAndroid.h"

namespace Korvan::Vendor {
namespace {
struct InstalledPrivacy {
    std::shared_ptr<IPrivacy> privacy;
};
struct InstalledSDK {
    std::shared_ptr<ISDKAndroid> sdk;
};
}  // namespace

void PrivacyClass::Install(std::shared_ptr<IPrivacy> privacy) {
    Engine::World::Current().Context<InstalledPrivacy>().privacy = std::move(privacy);
}

std::shared_ptr<IPrivacy> PrivacyClass::Find() {
    const InstalledPrivacy* installed = Engine::World::Current().FindContext<InstalledPrivacy>();
    return installed ? installed->privacy : nullptr;
}

void SDKAndroid::Install(std::shared_ptr<ISDKAndroid> sdk) { Engine::World::Current().Context<InstalledSDK>().sdk = std::move(sdk); }

std::shared_ptr<ISDKAndroid> SDKAndroid::Instance() {
    const InstalledSDK* installed = Engine::World::Current().FindContext<InstalledSDK>();
    return installed ? installed->sdk : nullptr;
}

std::shared_ptr<MiAccountInfo> MiAccountInfo::parse(const std::map<std::string, std::string>* parms) {
    if (!parms) return nullptr;
    auto info = std::make_shared<MiAccountInfo>();
    auto text = [parms](const char* key) {
        auto it = parms->find(key);
        return it == parms->end() ? std::string() : it->second;
    };
    const std::string uid = text("uid");
    int64_t value = 0;
    auto [end, ec] = std::from_chars(uid.data(), uid.data() + uid.size(), value);
    // The whole text must be a number: "12x" leaves `end` at the x, short of the text's end, while
    // an empty text or one too large for int64_t sets `ec`; all three give 0.
    info->uid = (ec == std::errc() && end == uid.data() + uid.size()) ? value : 0;
    info->sessionId = text("sessionId");
    info->nikename = text("nikename");
    return info;
}

}  // namespace Korvan::Vendor
