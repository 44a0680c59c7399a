#pragma once
// The player's consent record, handed to the ad code by the hub. Consent starts given.
#include "platform/engine/World.h"

namespace Korvan::Business::Ads {

class AdPrivacy {
public:
    static AdPrivacy& Singleton() { return Engine::World::Current().Context<AdPrivacy>(); }

    bool IsUserConsent() const { return m_IsUserConsent; }
    void SetIsUserConsent(bool consent) { m_IsUserConsent = consent; }

private:
    friend struct Engine::ContextAccess;
    AdPrivacy() = default;
    bool m_IsUserConsent = true;
};

}  // namespace Korvan::Business::Ads
