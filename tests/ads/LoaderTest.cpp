// The waterfall loaders, driven through scripted placements: single-ad polling, reserve mode with
// the worked example of three networks, app-open waiting, banner rotation and replacement.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdLoader.h"
#include "ads/AppOpenLoader.h"
#include "ads/BannerLoader.h"
#include "platform/engine/Time.h"
#include "tests/ads/AdsWorld.h"

using namespace Korvan;
using namespace Korvan::Business::Ads;
using namespace Korvan::Business::Ads::Internal;

namespace {

// Load is recorded with its game time; readiness and closing are set by the test.
template <class Base, class Param>
class Scripted : public Base {
public:
    // Builds the base from a default-constructed Param, so no handler or id is set by the test.
    explicit Scripted(std::string name) : Base(std::make_shared<Param>()), m_Name(std::move(name)) {}
    bool IsReady() const override { return ready; }
    bool Show() override {
        ++shows;
        return ready;
    }
    void Destroy() override { ++destroys; }
    // The coroutine notes the time and finishes without raising success or failure. The loader
    // therefore learns that a load worked only when it reads IsReady at one of its checks.
    Engine::Task<> Load() override {
        loads.push_back(Engine::Time::time());
        co_return;
    }
    // Readiness is cleared before the event, so a loader that reacts to the close already finds
    // the ad not ready. The this-> is needed because Base depends on a template parameter and a
    // bare OnClosed would not be looked up in it.
    void Close() {
        ready = false;
        this->OnClosed(this);
    }
    // Leaves `ready` as it is, so the test chooses whether the loader sees a failed ad that can
    // still be shown or one that must be loaded again.
    void FailToShow() { this->OnFailedToPresent(); }

    bool ready = false;
    int shows = 0, destroys = 0;
    std::vector<float> loads;

protected:
    std::string m_Name;
};

using FakeInterstitial = Scripted<Interstitial, InterstitialParam>;
using FakeAppOpen = Scripted<AppOpen, AppOpenArgs>;

// A banner that is ready from the start, so the first check can promote it without a scripted
// answer. The counters tell a hidden banner from a destroyed one.
class FakeBanner final : public Banner {
public:
    FakeBanner() : Banner(std::make_shared<BannerParam>()) {}
    bool IsReady() const override { return true; }
    bool Show() override {
        ++shows;
        return true;
    }
    void Hide() override { ++hides; }
    void Destroy() override { ++destroys; }
    Engine::Task<> Load() override { co_return; }
    int shows = 0, hides = 0, destroys = 0;

protected:
    void InitBannerPos(bool& inited) override { inited = true; }
};

// Puts the ad in the slot that matches its base class and leaves the other slots as AdNetwork set
// them. The branches must be `if constexpr`: assigning, say, a banner pointer to the Interstitial
// slot would not compile.
template <class T>
AdNetwork NetworkWith(std::shared_ptr<T> ad) {
    AdNetwork n{AdNetworkParam{}};
    if constexpr (std::is_base_of_v<Interstitial, T>) n.Interstitial = ad;
    if constexpr (std::is_base_of_v<AppOpen, T>) n.AppOpen = ad;
    if constexpr (std::is_base_of_v<Banner, T>) n.Banner = ad;
    return n;
}

class LoaderTest : public Testing::AdsWorld {
protected:
    // Hands over `count` placements, one network each. The index in the returned vector is the
    // order of the hand-over, which the tests below use as the placement's index in the loader.
    std::vector<std::shared_ptr<FakeInterstitial>> Offer(InterstitialLoader& loader, int count) {
        std::vector<std::shared_ptr<FakeInterstitial>> ads;
        for (int i = 0; i < count; ++i) {
            ads.push_back(std::make_shared<FakeInterstitial>("N" + std::to_string(i)));
            loader.SplitAdNetwork(NetworkWith(ads.back()));
        }
        return ads;
    }
};

// With one to three placements the capacity is one less than the count, since one of them is the
// working ad; five placements still give 2. A loader with no placement reports 1, while a single
// placement reports 0 and is polled instead.
TEST_F(LoaderTest, CapacityFollowsThePlacementCount) {
    struct Case {
        int placements;
        uint32_t capacity;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 2}, {5, 2}};
    for (const Case& c : cases) {
        InterstitialLoader loader;
        Offer(loader, c.placements);
        EXPECT_EQ(loader.ReserveCapacity(), c.capacity) << c.placements << " placements";
    }
}

// One placement has no reserve, so the same ad is asked again for as long as it is not ready. The
// interval is 5 s after Load and 10 s after a close.
TEST_F(LoaderTest, SingleAdPollsEveryFiveSecondsThenEveryTenAfterAClose) {
    InterstitialLoader loader;
    auto a = Offer(loader, 1)[0];
    loader.Load();
    GameSeconds(15);
    // The load at 0 comes from Load itself, the others from checks that found the ad not ready. A
    // check that falls exactly on the end of GameSeconds still runs, hence the entry at 15.
    EXPECT_EQ(a->loads, (std::vector<float>{0, 5, 10, 15}));
    a->ready = true;
    GameSeconds(5);  // the check at 20 s promotes it
    EXPECT_EQ(loader.WorkingAd(), a);
    GameSeconds(30);
    EXPECT_EQ(a->loads.size(), 4u) << "a ready working ad is not polled";

    a->Close();  // at 50 s
    GameSeconds(30);
    EXPECT_EQ(a->loads, (std::vector<float>{0, 5, 10, 15, 60, 70, 80}));
    // The next check, at 90 s, finds the ad ready and asks for nothing, so the count stays at the
    // four loads before the close plus three after it.
    a->ready = true;
    GameSeconds(30);
    EXPECT_EQ(a->loads.size(), 7u);
}

// The ad's state at the moment of the failure decides. A ready ad is left alone, and one that is
// not ready is checked 10 s later, which sends the second load. Clearing `ready` alone schedules
// nothing, so the event has to come after it.
TEST_F(LoaderTest, SingleAdFailureToShowSchedulesACheckOnlyWhenNotReady) {
    InterstitialLoader loader;
    auto a = Offer(loader, 1)[0];
    a->ready = true;
    loader.Load();
    GameSeconds(5);
    ASSERT_EQ(loader.WorkingAd(), a);
    a->FailToShow();  // still ready: nothing to do
    GameSeconds(20);
    EXPECT_EQ(a->loads.size(), 1u);
    a->ready = false;
    a->FailToShow();
    GameSeconds(10);
    EXPECT_EQ(a->loads.size(), 2u);
}

// Three placements give a reserve of two. Loading goes one placement at a time: N1 at 0 s, N2 at 5
// s, N0 at 10 s, and each step waits for the check that finds the previous one ready.
TEST_F(LoaderTest, WorkedExampleOfThreeNetworks) {
    InterstitialLoader loader;
    auto n = Offer(loader, 3);
    for (auto& ad : n) ad->ready = true;  // every load succeeds
    loader.Load();
    EXPECT_EQ(n[1]->loads, std::vector<float>{0}) << "start index 0: N1 first";
    EXPECT_TRUE(n[0]->loads.empty());
    EXPECT_TRUE(n[2]->loads.empty());

    GameSeconds(5);
    EXPECT_EQ(loader.WorkingAd(), n[1]);
    EXPECT_EQ(n[2]->loads, std::vector<float>{5});

    GameSeconds(5);
    EXPECT_EQ(loader.ReserveQueue(), std::vector<std::shared_ptr<Interstitial>>{n[2]});
    EXPECT_EQ(n[0]->loads, std::vector<float>{10}) << "no candidate above index 2: N0";

    // By 20 s the check after N0's load has queued it behind N2. The reserve now holds its two
    // ads, and the queue keeps the order in which they became ready.
    GameSeconds(10);
    EXPECT_EQ(loader.ReserveQueue(), (std::vector<std::shared_ptr<Interstitial>>{n[2], n[0]}));

    // The front of the queue takes over within the close itself, with no time passing. The closed
    // N1 is not ready, so the reserve stays at one ad for the next minute.
    n[1]->Close();  // at 20 s
    EXPECT_EQ(loader.WorkingAd(), n[2]);
    EXPECT_EQ(loader.ReserveQueue(), std::vector<std::shared_ptr<Interstitial>>{n[0]});
    GameSeconds(60);
    for (auto& ad : n) EXPECT_EQ(ad->loads.size(), 1u) << "each placement is asked once";
    EXPECT_EQ(loader.ReserveQueue(), std::vector<std::shared_ptr<Interstitial>>{n[0]});

    n[1]->ready = true;  // reports ready again on its own; the next promotion's check sees it
    // N0 is promoted and the queue is empty. The check 10 s later finds N1 ready and queues it
    // without a new load.
    n[2]->Close();
    GameSeconds(10);
    EXPECT_EQ(loader.WorkingAd(), n[0]);
    EXPECT_EQ(loader.ReserveQueue(), std::vector<std::shared_ptr<Interstitial>>{n[1]});
}

// The first placement is asked at the 5 s check whether or not the second has come up by then, so
// a slow second placement does not hold up the first.
TEST_F(LoaderTest, TwoPlacementsLoadTheSecondAtOnceAndTheFirstAtTheFirstCheck) {
    for (bool secondReady : {false, true}) {
        InterstitialLoader loader;
        auto p = Offer(loader, 2);
        p[1]->ready = secondReady;
        loader.Load();
        EXPECT_EQ(p[1]->loads, std::vector<float>{Engine::Time::time()});
        // Times are taken relative to the round's start because the clock runs on between rounds:
        // the first round ends at 65 s, so the second expects its load at 70 s.
        const float start = Engine::Time::time();
        GameSeconds(5);
        EXPECT_EQ(p[0]->loads, std::vector<float>{start + 5}) << "P1 ready: " << secondReady;
        GameSeconds(60);
    }
}

// Unlike a single placement, a reserve loader does not ask again. After one load for each of the
// three the checks end, and an ad that becomes ready later is not noticed because readiness is
// read only at a check.
TEST_F(LoaderTest, APlacementThatNeverAnswersInReserveModeIsAskedOnceAndTheChecksStop) {
    InterstitialLoader loader;
    auto p = Offer(loader, 3);
    loader.Load();
    GameSeconds(120);
    for (auto& ad : p) EXPECT_EQ(ad->loads.size(), 1u);
    EXPECT_EQ(loader.WorkingAd(), nullptr);
    p[0]->ready = true;
    GameSeconds(60);
    EXPECT_EQ(loader.WorkingAd(), nullptr) << "no check is scheduled any more";
}

TEST_F(LoaderTest, LoadWithoutPlacementsDoesNothing) {
    InterstitialLoader loader;
    loader.Load();
    GameSeconds(30);
    EXPECT_EQ(loader.WorkingAd(), nullptr);
}

// Show before any ad is promoted returns true and leaves a pending wish, which the first promotion
// fulfils unless CancelShow has withdrawn it. Cancelling affects the show alone: the ad is still
// promoted and the loader is ready in both rounds.
TEST_F(LoaderTest, AppOpenShowWaitsForTheFirstWorkingAdUnlessCancelled) {
    for (bool cancel : {false, true}) {
        AppOpenLoader& loader = AppOpenLoader::Singleton();
        auto ad = std::make_shared<FakeAppOpen>("A");
        loader.SplitAdNetwork(NetworkWith(ad));
        EXPECT_TRUE(loader.Show()) << "no working ad yet: true, and it waits";
        if (cancel) loader.CancelShow();
        loader.Load();
        ad->ready = true;
        GameSeconds(5);
        EXPECT_EQ(loader.WorkingAd(), ad);
        EXPECT_EQ(ad->shows, cancel ? 0 : 1) << "cancelled: " << cancel;
        EXPECT_TRUE(loader.IsReady());
        loader.Destroy();
        EXPECT_FALSE(loader.IsWaitingToShow());
        world = std::make_unique<Engine::World>();  // the next round starts from a fresh world
        World().SetBuildList({{"Main", nullptr}});
        World().Boot();
    }
}

// The number of placements decides what happens to the banner that rotation replaces: with six it
// is hidden and kept, with seven it is destroyed. The new banner is shown once in either case.
TEST_F(LoaderTest, AReplacedBannerIsHiddenBelowSevenPlacementsAndDestroyedFromSeven) {
    for (int count : {6, 7}) {
        world = std::make_unique<Engine::World>();
        // The singleton is fetched after the new world is in place, so that each round works on a
        // loader without the previous round's banners.
        BannerLoader& loader = BannerLoader::Singleton();
        std::vector<std::shared_ptr<FakeBanner>> banners;
        for (int i = 0; i < count; ++i) {
            banners.push_back(std::make_shared<FakeBanner>());
            loader.SplitAdNetwork(NetworkWith(banners.back()));
        }
        EXPECT_EQ(loader.CanDestroy(), count >= 7);
        // A banner loader answers false here where the app-open loader answers true, yet it also
        // remembers the wish, as the single show of `first` below proves.
        EXPECT_FALSE(loader.Show()) << "no working banner yet";
        loader.Load();
        loader.StartRotation();
        GameSeconds(5);
        const auto first = std::static_pointer_cast<FakeBanner>(loader.WorkingAd());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->shows, 1) << "the wish to show is kept for the first working banner";
        GameSeconds(120);  // rotation
        ASSERT_NE(loader.WorkingAd(), first);
        EXPECT_EQ(first->hides, count >= 7 ? 0 : 1) << count;
        EXPECT_EQ(first->destroys, count >= 7 ? 1 : 0) << count;
        EXPECT_EQ(std::static_pointer_cast<FakeBanner>(loader.WorkingAd())->shows, 1);
    }
}

// The banners are destroyed whether working or not, which is why the two counters add up to 2. The
// loader then stays closed: a placement offered later is not taken in, and a new Load starts
// nothing, even over 240 s.
TEST_F(LoaderTest, DestroyAndCloseStopsEverything) {
    BannerLoader& loader = BannerLoader::Singleton();
    auto a = std::make_shared<FakeBanner>(), b = std::make_shared<FakeBanner>();
    loader.SplitAdNetwork(NetworkWith(a));
    loader.SplitAdNetwork(NetworkWith(b));
    loader.Show();
    loader.Load();
    loader.StartRotation();
    GameSeconds(5);
    ASSERT_TRUE(loader.IsRotating());
    loader.DestroyAndClose();
    EXPECT_EQ(a->destroys + b->destroys, 2);
    EXPECT_EQ(loader.WorkingAd(), nullptr);
    EXPECT_FALSE(loader.IsShowing());
    loader.SplitAdNetwork(NetworkWith(std::make_shared<FakeBanner>()));
    loader.Load();
    GameSeconds(240);
    EXPECT_EQ(loader.WorkingAd(), nullptr);
    EXPECT_TRUE(loader.Ads().empty());
}

}  // namespace
