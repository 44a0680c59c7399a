/*
 * Logs the calls made on the ad bridge and plays a scripted step after them. An Init call stores
 * its callback first and then goes, like the other bridge calls, through Record, which appends the
 * entry and runs the step bound to that name on the calling thread. One mutex guards log, script
 * and callbacks; it is released before a step runs, so a step may call the bridge or its getters.
 */
#include "platform/vendor/RecordingMiMo.h"

#include <algorithm>

#include "platform/vendor/WireLog.h"

namespace Korvan::Vendor {

void RecordingMiMo::On(const std::string& call, Step step) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Script[call] = std::move(step);
}

void RecordingMiMo::AnswerLoads(const std::string& format, bool success) {
    // The callback is looked up when the load happens, not here, so a script set before the Init
    // still reaches the callback of the last Init. With none stored, the load goes unanswered.
    On("Load" + format, [format, success](RecordingMiMo& b) {
        if (auto cb = b.UnitCallback(format)) success ? cb->OnAdLoadSuccess() : cb->OnAdLoadFailed();
    });
}

void RecordingMiMo::AnswerShows(const std::string& format, bool opens) {
    // Gives the first answer to a show and no more; OnAdClosed and OnRewarded are left for the
    // test to fire.
    On("Show" + format, [format, opens](RecordingMiMo& b) {
        if (auto cb = b.UnitCallback(format)) opens ? cb->OnAdOpening() : cb->OnAdFailedToShow();
    });
}

std::vector<WireCall> RecordingMiMo::Calls() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

std::vector<std::string> RecordingMiMo::Names() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> names;
    for (const WireCall& c : m_Calls) names.push_back(c.name);
    return names;
}

int RecordingMiMo::Count(const std::string& call) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(std::count_if(m_Calls.begin(), m_Calls.end(), [&](const WireCall& c) { return c.name == call; }));
}

void RecordingMiMo::ClearCalls() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.clear();
}

std::shared_ptr<IAdSDKCallback> RecordingMiMo::SdkCallback() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Sdk;
}

std::shared_ptr<IAdUnitCallback> RecordingMiMo::UnitCallback(const std::string& format) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Units.find(format);
    return it == m_Units.end() ? nullptr : it->second;
}

std::shared_ptr<IRewardCallback> RecordingMiMo::RewardCallback() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Reward;
}

void RecordingMiMo::InitAdSDK(const std::string& appId, std::shared_ptr<IAdSDKCallback> callback, bool flag) {
    // Described before the move below, which leaves `callback` null.
    std::string described = DescribeCallback(callback);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Stored before Record runs, so a step bound to "InitAdSDK" already finds it through
        // SdkCallback.
        m_Sdk = std::move(callback);
    }
    Record("InitAdSDK", {appId, described, flag ? "true" : "false"});
}

void RecordingMiMo::InitBanner(const std::string& unitId, bool top, std::shared_ptr<IBannerCallback> callback) {
    std::string described = DescribeCallback(callback);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Units["Banner"] = std::move(callback);
    }
    Record("InitBanner", {unitId, top ? "true" : "false", described});
}

void RecordingMiMo::InitInterstitial(const std::string& unitId, std::shared_ptr<IInterstitialCallback> callback) {
    std::string described = DescribeCallback(callback);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Units["Interstitial"] = std::move(callback);
    }
    Record("InitInterstitial", {unitId, described});
}

void RecordingMiMo::InitReward(const std::string& unitId, std::shared_ptr<IRewardCallback> callback) {
    std::string described = DescribeCallback(callback);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Kept twice: m_Units serves the five shared answers, m_Reward the OnRewarded that
        // IAdUnitCallback lacks. The copy has to come before the move.
        m_Units["Reward"] = callback;
        m_Reward = std::move(callback);
    }
    Record("InitReward", {unitId, described});
}

void RecordingMiMo::InitAppOpen(const std::string& unitId, std::shared_ptr<IAppOpenCallback> callback) {
    std::string described = DescribeCallback(callback);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Units["AppOpen"] = std::move(callback);
    }
    Record("InitAppOpen", {unitId, described});
}

void RecordingMiMo::Record(const std::string& name, std::vector<std::string> args) {
    Step step;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back(WireCall{name, std::move(args), std::this_thread::get_id()});
        auto it = m_Script.find(name);
        // Copied, so the step stays whole if On replaces it in m_Script while it runs.
        if (it != m_Script.end()) step = it->second;
    }
    // Outside the lock: a step may call back into the bridge.
    if (step) step(*this);
}

}  // namespace Korvan::Vendor
