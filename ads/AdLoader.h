#pragma once
// The waterfall loader of one format: it turns the format's placements (one per network) into a
// steady supply of ready ads. It holds a working ad (shown next) and, when two or more networks
// supply the format, a queue of reserve placements that have finished loading.
//
// Single-ad mode (one placement): the placement is polled 5 s after the first load and every 5 s
// until ready; once it was shown it is reloaded and polled every 10 s. Reserve mode: every
// placement is asked to load at most once; ready ones are queued and promoted when the working ad
// was shown or failed to show.
//
// Timers are game-time timers: they stand still while the game is paused. A timer that fires
// after its loader has gone does nothing.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "ads/ActionEx.h"
#include "ads/AdNetwork.h"
#include "essential/DelayTimer.h"
#include "platform/engine/Event.h"

namespace Korvan::Business::Ads::Internal {

template <class T>
class AdLoader {
public:
    using AdPtr = std::shared_ptr<T>;

    static constexpr uint32_t c_OptimalReserveCapacity = 2;
    static constexpr float c_WorkingAdFirstCheckInterval = 5.0f;
    static constexpr float c_WorkingAdCheckInterval = 10.0f;
    static constexpr float c_SearchInterval_0 = 5.0f;
    static constexpr float c_SearchInterval_1 = 10.0f;

    virtual ~AdLoader() = default;
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    // Offers one network's placement of this format (once per network, in network order).
    virtual void SplitAdNetwork(const AdNetwork& adNetwork) {
        (void)adNetwork;
        if (!m_Ads.empty())
            b_ActualReserveCapcity = std::min<uint32_t>(c_OptimalReserveCapacity, static_cast<uint32_t>(m_Ads.size() - 1));
    }
    // Destroys every placement and forgets them; the working ad and the queues stay.
    virtual void Destroy() {
        for (const AdPtr& ad : m_Ads)
            if (ad) ad->Destroy();
        m_Ads.clear();
    }

    void Load() {
        if (m_Ads.empty()) return;
        if (b_ActualReserveCapcity == 0)
            LoadWorkingAd();
        else
            LoadReserveAds();
    }

    const AdPtr& WorkingAd() const { return m_WorkingAd; }
    const std::vector<AdPtr>& Ads() const { return m_Ads; }
    uint32_t ReserveCapacity() const { return b_ActualReserveCapcity; }
    std::vector<AdPtr> ReserveQueue() const { return {m_ReserveAdsQueue.begin(), m_ReserveAdsQueue.end()}; }

protected:
    AdLoader() {
        Engine::Callback<AdPtr> handler(this, &AdLoader::DispatchAdUpdated);
        if (!ActionEx::Exists(m_AdUpdated, handler)) m_AdUpdated.Add(handler);
    }

    // Takes `ad` as the new working ad.
    virtual void OnAdUpdated(AdPtr ad) {
        if (ad && ad != m_WorkingAd) m_WorkingAd = std::move(ad);
    }

    // Promotes the next ad.
    void UpdateWorkingAd() {
        if (b_ActualReserveCapcity == 0) {
            if (m_WorkingAd) {
                if (!m_WorkingAd->IsReady()) CheckWorkingAdLoadSuccess();
            } else if (m_Ads.size() == 1 && m_Ads[0]) {
                m_AdUpdated.Invoke(m_Ads[0]);
            }
            return;
        }
        if (m_ReserveAdsQueue.empty() || m_ReserveAdsQueue.front() == m_WorkingAd) return;
        AdPtr next = m_ReserveAdsQueue.front();
        m_ReserveAdsQueue.pop_front();
        m_AdUpdated.Invoke(next);
        CheckReserveAdsLoadSuccess();
    }

    // Pending checks and rotations do nothing from now on.
    void ForgetTimers() {
        m_Life = std::make_shared<char>(0);
        m_IsCheckingWorkingAd = m_IsCheckingReserveAds = false;
    }

    // A timer callback that calls `method` unless this loader has gone.
    template <class Self>
    Engine::Callback<> Guarded(void (Self::*method)()) {
        std::weak_ptr<char> life = m_Life;
        Self* self = static_cast<Self*>(this);
        return Engine::Callback<>::FromFunction([life, self, method] {
            if (!life.expired()) (self->*method)();
        });
    }

    std::vector<AdPtr> m_Ads;
    AdPtr m_WorkingAd;
    uint32_t b_ActualReserveCapcity = 1;
    // The loader's subscriptions to its placements' events, removed when the loader goes.
    Engine::Subscriptions m_PlacementSubscriptions;

private:
    // Subscribed once, at construction, where a virtual call would not reach the subclass yet.
    void DispatchAdUpdated(AdPtr ad) { OnAdUpdated(std::move(ad)); }

    // --- Single-ad mode ---
    void LoadWorkingAd() {
        if (b_ActualReserveCapcity != 0 || m_Ads.size() != 1 || !m_Ads[0]) return;
        (void)m_Ads[0]->Load();
        CheckWorkingAdLoadSuccess();
    }
    void CheckWorkingAdLoadSuccess() {
        if (m_IsCheckingWorkingAd) return;
        float interval = c_WorkingAdFirstCheckInterval;
        if (m_WorkingAd) {
            if (m_WorkingAd->IsReady()) return;
            interval = c_WorkingAdCheckInterval;
        }
        m_IsCheckingWorkingAd = true;
        Essential::DelayTimer::Create(interval, Guarded(&AdLoader::StartCheckWorkingAd));
    }
    void StartCheckWorkingAd() {
        m_IsCheckingWorkingAd = false;
        if (m_WorkingAd) {
            if (!m_WorkingAd->IsReady()) LoadWorkingAd();
            return;
        }
        if (m_Ads.size() == 1 && m_Ads[0]) {
            if (m_Ads[0]->IsReady())
                UpdateWorkingAd();
            else
                LoadWorkingAd();
        }
    }

    // --- Reserve mode ---
    bool IsQueued(const AdPtr& ad) const {
        return std::find(m_ReserveAdsQueue.begin(), m_ReserveAdsQueue.end(), ad) != m_ReserveAdsQueue.end();
    }
    bool IsLoading(const AdPtr& ad) const {
        return std::find(m_LoadingReserveAds.begin(), m_LoadingReserveAds.end(), ad) != m_LoadingReserveAds.end();
    }
    void LoadReserveAds() {
        if (m_ReserveAdsQueue.size() >= b_ActualReserveCapcity) return;
        AdPtr next = GetNextLoadAd();
        if (!next || IsLoading(next)) return;
        m_LoadingReserveAds.push_back(next);
        (void)next->Load();
        CheckReserveAdsLoadSuccess();
    }
    // The first candidate after the placement queued last; with an empty queue the search starts
    // after index 0, so the placement at index 0 comes last.
    AdPtr GetNextLoadAd() const {
        std::vector<size_t> candidates;
        for (size_t i = 0; i < m_Ads.size(); ++i) {
            const AdPtr& ad = m_Ads[i];
            if (ad && ad != m_WorkingAd && !IsQueued(ad) && !IsLoading(ad)) candidates.push_back(i);
        }
        if (candidates.empty()) return nullptr;
        long start = 0;
        if (!m_ReserveAdsQueue.empty()) {
            auto it = std::find(m_Ads.begin(), m_Ads.end(), m_ReserveAdsQueue.back());
            start = it == m_Ads.end() ? -1 : static_cast<long>(it - m_Ads.begin());
        }
        for (size_t i : candidates)
            if (static_cast<long>(i) > start) return m_Ads[i];
        return m_Ads[candidates.front()];
    }
    void CheckReserveAdsLoadSuccess() {
        if (m_IsCheckingReserveAds || b_ActualReserveCapcity == 0) return;
        float interval;
        if (m_ReserveAdsQueue.empty())
            interval = c_SearchInterval_0;
        else if (m_ReserveAdsQueue.size() < b_ActualReserveCapcity)
            interval = c_SearchInterval_1;
        else
            return;
        m_IsCheckingReserveAds = true;
        Essential::DelayTimer::Create(interval, Guarded(&AdLoader::StartCheckReserveAds));
    }
    void StartCheckReserveAds() {
        m_IsCheckingReserveAds = false;
        const std::vector<AdPtr> loading = m_LoadingReserveAds;
        for (const AdPtr& ad : loading)
            if (ad && ad->IsReady()) AddToReserveAdsQueue(ad);
        if (m_ReserveAdsQueue.size() < b_ActualReserveCapcity) LoadReserveAds();
    }
    void AddToReserveAdsQueue(const AdPtr& ad) {
        if (!ad || ad == m_WorkingAd || IsQueued(ad)) return;
        m_ReserveAdsQueue.push_back(ad);
        if (!m_WorkingAd) UpdateWorkingAd();
    }

    std::deque<AdPtr> m_ReserveAdsQueue;
    bool m_IsCheckingWorkingAd = false;
    std::vector<AdPtr> m_LoadingReserveAds;  // asked to load in reserve mode; never shrinks
    bool m_IsCheckingReserveAds = false;
    Engine::Event<AdPtr> m_AdUpdated;
    std::shared_ptr<char> m_Life = std::make_shared<char>(0);
};

// Reacts to a full-screen ad closing or failing to show by promoting the next ad.
template <class T>
class FullScreenAdLoader : public AdLoader<T> {
public:
    void OnFullScreenAdClosed() { this->UpdateWorkingAd(); }
    void OnFailedToPresent() { this->UpdateWorkingAd(); }

protected:
    FullScreenAdLoader() = default;

    // Appends `ad` (after the hub's handlers its constructor subscribed, so the hub hears a close
    // first) unless it is null or known.
    void Take(const std::shared_ptr<T>& ad) {
        if (!ad || std::find(this->m_Ads.begin(), this->m_Ads.end(), ad) != this->m_Ads.end()) return;
        this->m_PlacementSubscriptions.Add(ad->Closed, this, &FullScreenAdLoader::OnFullScreenAdClosed);
        this->m_PlacementSubscriptions.Add(ad->FailedToPresent, this, &FullScreenAdLoader::OnFailedToPresent);
        this->m_Ads.push_back(ad);
    }
};

class InterstitialLoader final : public FullScreenAdLoader<Interstitial> {
public:
    InterstitialLoader() = default;
    void SplitAdNetwork(const AdNetwork& adNetwork) override {
        Take(adNetwork.Interstitial);
        AdLoader::SplitAdNetwork(adNetwork);
    }
};

class RewardLoader final : public FullScreenAdLoader<Reward> {
public:
    RewardLoader() = default;
    void SplitAdNetwork(const AdNetwork& adNetwork) override {
        Take(adNetwork.Reward);
        AdLoader::SplitAdNetwork(adNetwork);
    }
};

}  // namespace Korvan::Business::Ads::Internal
