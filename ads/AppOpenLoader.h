#pragma once
// The app-open loader of the world. A show asked for while no working ad exists waits and shows
// the first ad that becomes the working ad, unless it is cancelled first.
#include "ads/AdLoader.h"
#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal {

class AppOpenLoader final : public FullScreenAdLoader<AppOpen> {
public:
    static AppOpenLoader& Singleton() { return Engine::World::Current().Context<AppOpenLoader>(); }

    void SplitAdNetwork(const AdNetwork& adNetwork) override {
        Take(adNetwork.AppOpen);
        AdLoader::SplitAdNetwork(adNetwork);
    }
    void Destroy() override {
        m_WaitingToShow = false;
        AdLoader::Destroy();
    }

    bool IsReady() const { return m_WorkingAd && m_WorkingAd->IsReady(); }
    // Without a working ad: waits for one and answers true.
    bool Show() {
        if (m_WorkingAd) return m_WorkingAd->Show();
        m_WaitingToShow = true;
        return true;
    }
    void CancelShow() { m_WaitingToShow = false; }
    bool IsWaitingToShow() const { return m_WaitingToShow; }

protected:
    void OnAdUpdated(AdPtr ad) override {
        AdLoader::OnAdUpdated(std::move(ad));
        if (m_WaitingToShow && m_WorkingAd) {
            m_WaitingToShow = false;
            m_WorkingAd->Show();
        }
    }

private:
    friend struct Engine::ContextAccess;
    AppOpenLoader() = default;
    bool m_WaitingToShow = false;
};

}  // namespace Korvan::Business::Ads::Internal
