#pragma once
// The pacing of the full-screen ads the game shows on its own: an interstitial or app-open ad may
// show only when more than its interval of game time has passed since the rule's last reset.
// The first app-open question of a world is always allowed.
//
// The intervals are remote settings ("AdsInterstitialInterval", "AdsAppOpenInterval", default
// 60 s) that no source fills, so they always hold their defaults.
#include <memory>

#include "ads/AdFormat.h"
#include "essential/remote/RemoteSetting.h"

namespace Korvan::Business::Ads {

class AdRule {
public:
    // The two rules of the current world.
    static AdRule& InterstitialRule();
    static AdRule& AppOpenRule();

    static constexpr float c_DefaultInterval = 60.0f;
    static constexpr const char* c_RemoteSettingKeyPre = "Ads";

    // Records the current game time and creates the interval setting.
    void Init();
    // Records the current game time.
    void Reset();
    bool CanShow();

    Internal::AdFormat Format() const { return m_AdFormat; }
    // Null until Init.
    const Essential::RemoteSetting<float>* IntervalSetting() const { return m_IntervalSetting.get(); }
    // For tools: seconds of game time until a show is allowed (0 once it is).
    float SecondsUntilAllowed() const;

private:
    friend struct Rules;
    explicit AdRule(Internal::AdFormat adFormat) : m_AdFormat(adFormat) {}

    void InitRemoteSettings(Internal::AdFormat adFormat);
    void InitRemoteConfig() {}
    float GetInterval() const;
    bool CanAppOpenShow();
    bool CanInterstitialShow() const;

    Internal::AdFormat m_AdFormat;
    std::unique_ptr<Essential::RemoteSetting<float>> m_IntervalSetting;
    float m_ShowTime = 0;
    bool m_IsAppOpenFirstShow = true;
};

}  // namespace Korvan::Business::Ads
