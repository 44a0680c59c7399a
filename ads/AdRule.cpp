/*
 * Paces interstitial and app-open ads with one rule each, both kept in the current world. A show
 * is allowed by comparing the game time since the last Init or Reset with the interval. Before
 * Init there is no setting, so the default interval applies and time counts from 0.
 */
#include "ads/AdRule.h"

#include <algorithm>
#include <string>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Korvan::Business::Ads {

struct Rules {
    AdRule Interstitial{Internal::AdFormat::Interstitial};
    AdRule AppOpen{Internal::AdFormat::AppOpen};
};

AdRule& AdRule::InterstitialRule() { return Engine::World::Current().Context<Rules>().Interstitial; }
AdRule& AdRule::AppOpenRule() { return Engine::World::Current().Context<Rules>().AppOpen; }

void AdRule::Init() {
    m_ShowTime = Engine::Time::time();
    InitRemoteSettings(m_AdFormat);
    InitRemoteConfig();
}

void AdRule::Reset() { m_ShowTime = Engine::Time::time(); }

void AdRule::InitRemoteSettings(Internal::AdFormat adFormat) {
    if (adFormat == Internal::AdFormat::None) return;
    std::string key = std::string(c_RemoteSettingKeyPre) + std::string(Internal::ToString(adFormat)) + "Interval";
    m_IntervalSetting = std::make_unique<Essential::RemoteSetting<float>>(std::move(key), c_DefaultInterval);
}

float AdRule::GetInterval() const { return m_IntervalSetting ? m_IntervalSetting->Remote() : c_DefaultInterval; }

float AdRule::SecondsUntilAllowed() const {
    if (m_AdFormat == Internal::AdFormat::AppOpen && m_IsAppOpenFirstShow) return 0;
    // With an interval of 60, a reset at 40 and the time now 75, this gives 60 - 35 = 25 seconds.
    return std::max(0.0f, GetInterval() - (Engine::Time::time() - m_ShowTime));
}

// Strictly more than the interval must have passed: at exactly 60 of 60 seconds the answer is
// still no.
bool AdRule::CanInterstitialShow() const { return GetInterval() < Engine::Time::time() - m_ShowTime; }

bool AdRule::CanAppOpenShow() {
    // Asking uses up the free first show, whether or not an ad then appears, so call this only
    // when about to show.
    if (m_IsAppOpenFirstShow) {
        m_IsAppOpenFirstShow = false;
        return true;
    }
    return CanInterstitialShow();
}

bool AdRule::CanShow() {
    switch (m_AdFormat) {
        case Internal::AdFormat::Interstitial: return CanInterstitialShow();
        case Internal::AdFormat::AppOpen: return CanAppOpenShow();
        default: return false;
    }
}

}  // namespace Korvan::Business::Ads
