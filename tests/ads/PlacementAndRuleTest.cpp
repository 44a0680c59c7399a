// The placement model (identifiers, event raising, what constructors subscribe) and the display
// rules (strict interval, game time only, the first app-open allowance).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/ActionEx.h"
#include "ads/AdRule.h"
#include "ads/FullScreenAd.h"
#include "essential/SystemUtility.h"
#include "tests/ads/AdsWorld.h"

using namespace Korvan;
using namespace Korvan::Business::Ads;
using namespace Korvan::Business::Ads::Internal;

namespace {

// A reward placement whose raising operations the test calls directly.
class ProbeReward final : public Reward {
public:
    // Passes the test's own param to the base, whose constructor does the subscribing that these
    // tests look at.
    explicit ProbeReward(const std::shared_ptr<RewardParam>& p) : Reward(p) {}
    bool IsReady() const override { return false; }
    bool Show() override { return false; }
    void Destroy() override {}
    Engine::Task<> Load() override { co_return; }
    // Sets the flag directly, so a test can look at a pending request without starting a load.
    void Requesting() { b_IsRequesting = true; }
    void RaiseLoadSuccess(FullScreenAd* ad) { OnLoadSuccess(ad); }
    void RaiseRewarded(uint32_t amount) { OnRewarded(amount); }
};

// A receiver for callbacks. Hit and Other have the same signature, so two callbacks on one Counter
// can differ in the method alone; Amount also keeps the last argument.
struct Counter {
    int calls = 0;
    uint32_t last = 0;
    void Hit() { ++calls; }
    void Other() {}
    void Amount(uint32_t a) { last = a, ++calls; }
};

class PlacementTest : public Testing::AdsWorld {};

// Both ways of giving an id are covered, the param's Android field and SetId. A value that is
// blank after trimming does not overwrite the id, so "unit-7" survives a write of three spaces,
// while " unit-8 " replaces it as "unit-8".
TEST_F(PlacementTest, IdIsTrimmedAndBlankWritesLeaveItAlone) {
    struct Case {
        std::optional<std::string> first;
        std::string second;
        std::string expected;
    } cases[] = {
        {"  unit-7 \t", "", "unit-7"},
        {"unit-7", "   ", "unit-7"},
        {"unit-7", " unit-8 ", "unit-8"},
        {std::nullopt, "\n", ""},
    };
    for (const Case& c : cases) {
        auto p = std::make_shared<RewardParam>();
        // Without a first value the field keeps the param's default, and the blank write that
        // follows must leave the id empty.
        if (c.first) p->Android = *c.first;
        ProbeReward ad(p);
        ad.SetId(c.second);
        EXPECT_EQ(ad.Id(), c.expected) << (c.first ? *c.first : "(none)") << " then '" << c.second << "'";
    }
}

// A success without an ad is ignored as a whole: the request still counts as pending and
// subscribers hear nothing. The same call with the ad clears the flag and raises the event once.
TEST_F(PlacementTest, LoadSuccessWithoutAnAdNeitherClearsRequestingNorRaises) {
    auto ad = std::make_shared<ProbeReward>(std::make_shared<RewardParam>());
    Counter c;
    ad->LoadSuccess.Add(Engine::Callback<FullScreenAd*>::FromFunction([&](FullScreenAd*) { c.Hit(); }));
    ad->Requesting();
    ad->RaiseLoadSuccess(nullptr);
    EXPECT_TRUE(ad->IsRequesting());
    EXPECT_EQ(c.calls, 0);
    ad->RaiseLoadSuccess(ad.get());
    EXPECT_FALSE(ad->IsRequesting());
    EXPECT_EQ(c.calls, 1);
}

// The constructor subscribes the handlers it finds in the param at that moment. An empty Rewarded
// handler adds no subscriber, while Opening and Closed are subscribed all the same.
TEST_F(PlacementTest, RewardSubscribesTheParamsHandlersAndANullRewardedIsNothing) {
    Counter opening, rewarded, closed;
    auto p = std::make_shared<RewardParam>();
    p->Opening = Engine::Callback<>(&opening, &Counter::Hit);
    p->Closed = Engine::Callback<>(&closed, &Counter::Hit);
    ProbeReward withoutReward(p);
    EXPECT_EQ(withoutReward.Opening.Count(), 1u);
    EXPECT_EQ(withoutReward.Closed.Count(), 1u);
    EXPECT_FALSE(withoutReward.Rewarded.HasSubscribers());

    // The handler must be set before the second placement is built, since the constructor is what
    // reads it.
    p->Rewarded = Engine::Callback<uint32_t>(&rewarded, &Counter::Amount);
    ProbeReward withReward(p);
    withReward.RaiseRewarded(3);
    EXPECT_EQ(rewarded.last, 3u);
    EXPECT_EQ(withReward.Rewarded.Count(), 1u);
}

// For an interstitial the Closed handler decides about both: with Opening alone, nothing is
// subscribed, and once Closed is set too, each event gets one subscriber. This differs from a
// reward, where a missing handler affects only its own event.
TEST_F(PlacementTest, InterstitialSubscribesNothingWithoutAClosedHandler) {
    struct ProbeInterstitial final : Interstitial {
        explicit ProbeInterstitial(const std::shared_ptr<InterstitialParam>& p) : Interstitial(p) {}
        bool IsReady() const override { return false; }
        bool Show() override { return false; }
        void Destroy() override {}
        Engine::Task<> Load() override { co_return; }
    };
    Counter c;
    auto p = std::make_shared<InterstitialParam>();
    p->Opening = Engine::Callback<>(&c, &Counter::Hit);
    EXPECT_FALSE(ProbeInterstitial(p).Opening.HasSubscribers());
    p->Closed = Engine::Callback<>(&c, &Counter::Hit);
    ProbeInterstitial both(p);
    EXPECT_EQ(both.Opening.Count(), 1u);
    EXPECT_EQ(both.Closed.Count(), 1u);
}

// A match needs the same object and the same method. The second receiver is found too, so the
// whole list is searched and not just its head. An event without subscribers, an empty callback
// and a null event all give false.
TEST_F(PlacementTest, ExistsMatchesReceiverAndMethod) {
    Counter a, b;
    Engine::Event<> e;
    EXPECT_FALSE(ActionEx::Exists(e, Engine::Callback<>(&a, &Counter::Hit)));  // no invocation list
    e.Add(&a, &Counter::Hit);
    e.Add(&b, &Counter::Hit);
    EXPECT_TRUE(ActionEx::Exists(e, Engine::Callback<>(&a, &Counter::Hit)));
    EXPECT_TRUE(ActionEx::Exists(e, Engine::Callback<>(&b, &Counter::Hit)));
    EXPECT_FALSE(ActionEx::Exists(e, Engine::Callback<>(&a, &Counter::Other)));
    EXPECT_FALSE(ActionEx::Exists(e, Engine::Callback<>()));
    // The cast gives the null pointer its event type, so this call reaches the form that takes a
    // pointer and not the one used above.
    EXPECT_FALSE(ActionEx::Exists(static_cast<const Engine::Event<>*>(nullptr), Engine::Callback<>(&a, &Counter::Hit)));
}

class AdRuleTest : public Testing::AdsWorld {};

// The elapsed time must exceed the interval, so 60 s is not enough and one further frame is. Reset
// starts the wait again. The settings key contains the format, so interstitial and app-open
// intervals can be set apart.
TEST_F(AdRuleTest, IntervalIsStrictAndKeyedByFormat) {
    AdRule& rule = AdRule::InterstitialRule();
    rule.Init();
    ASSERT_NE(rule.IntervalSetting(), nullptr);
    EXPECT_EQ(rule.IntervalSetting()->Key(), "AdsInterstitialInterval");
    EXPECT_EQ(rule.IntervalSetting()->Default(), 60.0f);
    AdRule::AppOpenRule().Init();
    EXPECT_EQ(AdRule::AppOpenRule().IntervalSetting()->Key(), "AdsAppOpenInterval");

    GameSeconds(60);
    EXPECT_FALSE(rule.CanShow()) << "exactly 60 s";
    Step();
    EXPECT_TRUE(rule.CanShow()) << "just after 60 s";
    rule.Reset();
    EXPECT_FALSE(rule.CanShow());
}

// Game time is 30 s before the pause and 30 s after it, which makes exactly 60 and is still
// refused; one more frame passes. If the 100 s of pause counted, the very first question would
// already be answered with true.
TEST_F(AdRuleTest, PausedTimeDoesNotCount) {
    AdRule& rule = AdRule::InterstitialRule();
    rule.Init();
    GameSeconds(30);
    Essential::SystemUtility::PauseGame(false);
    Step(400);  // 100 s of real time
    EXPECT_FALSE(rule.CanShow());
    Essential::SystemUtility::ResumeGame();
    GameSeconds(30);
    EXPECT_FALSE(rule.CanShow());
    Step();
    EXPECT_TRUE(rule.CanShow());
}

// The app-open rule lets one question through before any time has passed, and asking uses it up,
// so CanShow changes state here. Callers must not ask just to look.
TEST_F(AdRuleTest, FirstAppOpenQuestionPassesOnceAndIsConsumed) {
    AdRule& rule = AdRule::AppOpenRule();
    rule.Init();
    EXPECT_TRUE(rule.CanShow());
    EXPECT_FALSE(rule.CanShow());
    GameSeconds(60);
    Step();
    EXPECT_TRUE(rule.CanShow());
    // Two questions in a row both pass, because asking does not restart the interval.
    EXPECT_TRUE(rule.CanShow()) << "the allowance is spent; the interval alone decides now";
}

}  // namespace
