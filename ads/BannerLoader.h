#pragma once
// The banner loader of the world. It remembers whether banners are wanted on screen, shows each
// new working banner when they are, rotates the working banner every 120 s of game time when
// several networks supply banners, and hides a replaced banner (destroys it from seven banner
// placements on).
#include <cstdint>

#include "ads/AdLoader.h"
#include "essential/DelayTimer.h"
#include "platform/engine/Object.h"
#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal {

class BannerLoader final : public AdLoader<Banner> {
public:
    static BannerLoader& Singleton() { return Engine::World::Current().Context<BannerLoader>(); }

    static constexpr uint32_t c_Redundancy = 5;
    const float r_RepeatRate = 120.0f;

    void SplitAdNetwork(const AdNetwork& adNetwork) override;
    void StartRotation();
    bool Show();
    void Hide();
    // Hides, stops the rotation, destroys every banner; the loader loads nothing afterwards.
    void DestroyAndClose();

    bool CanDestroy() const { return m_CanDestroy; }
    bool IsShowing() const { return m_IsShowing; }
    bool IsRotating() const { return static_cast<bool>(m_UpdateTimer); }

protected:
    void OnAdUpdated(AdPtr ad) override;

private:
    friend struct Engine::ContextAccess;
    BannerLoader() = default;
    void ManageMemory();
    void OnRotation() { UpdateWorkingAd(); }

    bool m_CanDestroy = false;
    Engine::Ref<Essential::DelayTimer> m_UpdateTimer;
    bool m_IsShowing = false;
    bool m_IsClosed = false;
};

}  // namespace Korvan::Business::Ads::Internal
