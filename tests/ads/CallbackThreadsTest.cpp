// Bridge callbacks fired from several threads while the world steps: every effect happens on the
// main thread, nothing crashes, and (in the ThreadSanitizer build) nothing races.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdHub.h"
#include "tests/ads/AdsWorld.h"

using namespace Korvan;
using namespace Korvan::Business::Ads;

namespace {

// Fires bridge callbacks from four worker threads while the main thread steps the world, and
// checks on which thread the effects arrive. Handlers are attached once the hub has started, then
// the workers run until their quota is used up, with the ads destroyed about halfway. The event
// counters are plain integers because the handlers are expected to run on the main thread alone;
// the workers share only atomics and the bridge.
class CallbackThreadsTest : public Testing::AdsWorld {
protected:
    void Watch(Engine::Event<>& e) { e.Add(Engine::Callback<>::FromFunction([this] { Seen(); })); }
    void Seen() {
        ++events;
        if (std::this_thread::get_id() != mainThread) ++offMainThread;
    }

    // Taken when the fixture is constructed, which is on the thread that runs the test body.
    const std::thread::id mainThread = std::this_thread::get_id();
    int events = 0;
    int offMainThread = 0;
};

TEST_F(CallbackThreadsTest, CallbacksFromFourThreadsAreHandledOnTheMainThread) {
    constexpr int c_Threads = 4;
    constexpr int c_PerThread = 25000;
    Engine::Screen::SetSize(1920, 1080);  // all four formats
    for (const char* format : {"Banner", "Interstitial", "Reward", "AppOpen"}) bridge->AnswerLoads(format, true);
    StartHub();
    GameSeconds(6);
    for (Engine::Event<>* e : {&Hub().AppOpenOpening, &Hub().AppOpenClosed, &Hub().InterstitilaOpening,
                               &Hub().InterstitilaClosed, &Hub().RewardOpening, &Hub().RewardClosed})
        Watch(*e);
    Hub().Rewarded.Add(Engine::Callback<uint32_t>::FromFunction([this](uint32_t) { Seen(); }));

    std::atomic<int> running{c_Threads};
    std::atomic<int> fired{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < c_Threads; ++t) {
        threads.emplace_back([this, t, &running, &fired] {
            // Fixed seeds, 1000 to 1003, give each thread the same choices in every run; only the
            // interleaving varies.
            std::mt19937 random(1000u + static_cast<unsigned>(t));
            const char* formats[] = {"Banner", "Interstitial", "Reward", "AppOpen"};
            // Counting in the loop header includes rounds cut short by continue, so fired still
            // reaches 100000 when some rounds find no callback.
            for (int i = 0; i < c_PerThread; ++i, ++fired) {
                const std::string format = formats[random() % 4];
                const unsigned which = random() % 6;
                if (format == "Reward" && which == 5) {
                    if (auto reward = bridge->RewardCallback()) reward->OnRewarded();
                    continue;
                }
                auto cb = bridge->UnitCallback(format);
                if (!cb) continue;
                // For formats other than Reward a 5 wraps to 0, so a load success comes up twice
                // as often as each other case.
                switch (which % 5) {
                    case 0: cb->OnAdLoadSuccess(); break;
                    case 1: cb->OnAdLoadFailed(); break;
                    case 2: cb->OnAdOpening(); break;
                    case 3: cb->OnAdClosed(); break;
                    default: cb->OnAdFailedToShow(); break;
                }
            }
            --running;
        });
    }
    int frames = 0;
    bool destroyed = false;
    while (running > 0) {
        Step();
        ++frames;
        // The flag keeps this to one time, at the first frame that sees 50000 rounds done.
        if (!destroyed && fired >= c_Threads * c_PerThread / 2) {
            Hub().DestroyAllAds();  // proxies dropped while callbacks still come
            destroyed = true;
        }
        Hub().ShowInterstitial(true);
        Hub().ShowReward();
    }
    for (auto& th : threads) th.join();
    // Callbacks handed over just before the workers ended still need frames to be handled before
    // the checks.
    Step(3);

    EXPECT_GT(events, 0) << "over " << frames << " frames";
    EXPECT_EQ(offMainThread, 0);
    // Calls towards the vendor must come from the main thread too, not just the events.
    for (const Vendor::WireCall& call : bridge->Calls()) ASSERT_EQ(call.thread, mainThread) << call.name;
}

}  // namespace
