// The simulated platform side on its own thread: its contract with the system, its options and
// its repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/vendor/SimulatedVendor.h"

namespace Korvan::Testing {
namespace {

using namespace Vendor;

// Records the callbacks it gets, with the thread they came on.
class Recorder final : public IRewardCallback, public IInterstitialCallback, public IBannerCallback, public IAdSDKCallback,
                       public IPrivacyCallback, public ILoginCallback {
public:
    // The reward, interstitial and banner interfaces share these callback names, and one override
    // serves all of them. The record therefore does not tell which interface a call came through.
    void OnAdLoadSuccess() override { Add("OnAdLoadSuccess"); }
    void OnAdLoadFailed() override { Add("OnAdLoadFailed"); }
    void OnAdOpening() override { Add("OnAdOpening"); }
    void OnAdClosed() override { Add("OnAdClosed"); }
    void OnAdFailedToShow() override { Add("OnAdFailedToShow"); }
    void OnRewarded() override { Add("OnRewarded"); }
    void OnInitSuccess() override { Add("OnInitSuccess"); }
    void OnInitFailed() override { Add("OnInitFailed"); }
    void OnUserConsent() override { Add("OnUserConsent"); }
    void OnUserNotConsent() override { Add("OnUserNotConsent"); }
    // Add takes the mutex itself and has released it before the lock below. Locking first would
    // deadlock, as std::mutex is not recursive.
    void FinishLoginProcess(int code, std::shared_ptr<MiAccountInfo> account) override {
        Add("FinishLoginProcess " + std::to_string(code) + (account ? " account" : ""));
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (account) session = account->sessionId;
    }

    // Returns a copy made under the lock, so a test can go through the names while the platform
    // thread keeps adding.
    std::vector<std::string> Names() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Names;
    }
    // Works on the copy from Names and holds no lock of its own; Names could not take the mutex
    // otherwise.
    int Count(const std::string& n) const {
        auto all = Names();
        return static_cast<int>(std::count(all.begin(), all.end(), n));
    }
    // Compares with the thread that calls it, so it has to be called from the test's own thread.
    // It is also true when nothing was recorded, so a test needs a separate check that callbacks
    // came.
    bool OnlyOffMainThread() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return std::none_of(m_Threads.begin(), m_Threads.end(), [](auto id) { return id == std::this_thread::get_id(); });
    }
    std::string session;

private:
    // Name and thread id go in under one lock, so the two lists keep the same length and order.
    void Add(std::string n) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Names.push_back(std::move(n));
        m_Threads.push_back(std::this_thread::get_id());
    }
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Names;
    std::vector<std::thread::id> m_Threads;
};

class SimulatedVendorTest : public ::testing::Test {
protected:
    // Replaces the fixture's vendor and returns the new one so a call can follow directly. The
    // clock is not set back: a second vendor in the same test starts at the time already reached.
    std::shared_ptr<SimulatedVendor> Make(SimulatedVendorOptions o) { return vendor = std::make_shared<SimulatedVendor>(o); }
    // Advances the vendor's clock in frames of 1/60 s.
    void Run(double seconds) {
        // The margin of 1e-9 absorbs rounding in the summed frame times, which could otherwise add
        // a frame; Run(0.5) is 30 frames. The clock is a member, so successive runs continue from
        // each other.
        for (double end = clock + seconds; clock < end - 1e-9;) {
            clock += 1.0 / 60.0;
            vendor->AdvanceTo(clock, clock);
        }
    }
    std::shared_ptr<SimulatedVendor> vendor;
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    double clock = 0;
};

// Some loads get no answer from the simulated network, yet the caller must still hear about each.
// The 40 answers are counted after a last run longer than the load timeout, so that loads still
// silent by then have been reported as failed.
TEST_F(SimulatedVendorTest, EveryLoadGetsExactlyOneAnswerOnThePlatformThread) {
    SimulatedVendorOptions o;
    o.fillRate = 0.5;
    o.silentRate = 0.2;
    o.seed = 7;
    Make(o)->InitInterstitial("unit", rec);
    for (int i = 0; i < 40; ++i) {
        vendor->LoadInterstitial();
        Run(0.5);
    }
    Run(SimulatedVendor::c_LoadTimeout + 1);
    const int ok = rec->Count("OnAdLoadSuccess"), failed = rec->Count("OnAdLoadFailed");
    EXPECT_EQ(ok + failed, 40);
    // Loose bounds: they show that both outcomes occur at a fill rate of one half without fixing
    // the exact split for this seed.
    EXPECT_GT(ok, 5);
    EXPECT_GT(failed, 5);
    EXPECT_TRUE(rec->OnlyOffMainThread());
}

// An ad lasts 5 s here. The first is on screen for 0.5 + 5.5 = 6 s and earns the reward, the
// second for 0.5 + 1.0 = 1.5 s and does not. The reward is reported before the close, and a show
// with nothing loaded reports a failure.
TEST_F(SimulatedVendorTest, AShownAdOpensAndClosesAndARewardIsEarnedOnlyByWatchingItThrough) {
    SimulatedVendorOptions o;
    o.fillRate = 1;
    o.fullScreenSeconds = 5;
    Make(o)->InitReward("reward-unit", rec);
    vendor->ShowReward();
    Run(0.5);
    EXPECT_EQ(rec->Names(), (std::vector<std::string>{"OnAdFailedToShow"})) << "nothing loaded yet";

    for (double watch : {5.5, 1.0}) {
        vendor->LoadReward();
        Run(2.5);
        vendor->ShowReward();
        Run(0.5);
        auto screen = vendor->Screen();
        ASSERT_TRUE(screen.fullScreen);
        EXPECT_EQ(screen.fullScreen->unitId, "reward-unit");
        Run(watch);
        vendor->CloseFullScreenAd();
        Run(0.1);
        EXPECT_FALSE(vendor->Screen().fullScreen);
    }
    EXPECT_EQ(rec->Names(), (std::vector<std::string>{"OnAdFailedToShow", "OnAdLoadSuccess", "OnAdOpening", "OnRewarded",
                                                      "OnAdClosed", "OnAdLoadSuccess", "OnAdOpening", "OnAdClosed"}));
}

// With a show failure rate of 1 the show is reported as failed and nothing appears on the screen.
// After the destroy, a plain load still reaches the callback given at the first init, so the
// unit's registration outlives its ad.
TEST_F(SimulatedVendorTest, ShowFailuresAndALoadAfterDestroyWithoutANewInit) {
    SimulatedVendorOptions o;
    o.fillRate = 1;
    o.showFailRate = 1;
    Make(o)->InitInterstitial("unit", rec);
    vendor->LoadInterstitial();
    Run(2.5);
    vendor->ShowInterstitial();
    Run(0.5);
    vendor->DestroyInterstitial();
    vendor->LoadInterstitial();
    Run(2.5);
    EXPECT_EQ(rec->Names(), (std::vector<std::string>{"OnAdLoadSuccess", "OnAdFailedToShow", "OnAdLoadSuccess"}));
    EXPECT_FALSE(vendor->Screen().fullScreen);
}

// Being offline overrides a fill rate of 1, so the load fails. A failed sign-in hands over no
// account, otherwise the recorded name would end in " account".
TEST_F(SimulatedVendorTest, OfflineAndInitAndSignInFailures) {
    SimulatedVendorOptions o;
    o.offline = true;
    o.initFails = true;
    o.signInFails = true;
    o.fillRate = 1;
    Make(o)->InitAdSDK("app", rec, false);
    vendor->InitBanner("banner", true, rec);
    vendor->LoadBanner();
    vendor->OnStartLogin(rec);
    Run(SimulatedVendor::c_LoadTimeout + 1);
    auto names = rec->Names();
    // Sorted because the test does not care in which order the three independent answers arrive;
    // the expected list is alphabetical for that reason.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FinishLoginProcess " + std::to_string(SimulatedVendor::c_LoginFailed),
                                               "OnAdLoadFailed", "OnInitFailed"}));
}

// A stored false is a kept refusal and not the same as having no stored answer. It is reported
// without a dialog, whereas with default options the dialog stays open and silent until
// AnswerConsent.
TEST_F(SimulatedVendorTest, AKeptConsentAnswersAtOnceAndTheDialogWaitsOtherwise) {
    SimulatedVendorOptions o;
    o.storedConsent = false;
    Make(o)->ShowDialog(rec);
    Run(0.1);
    EXPECT_FALSE(vendor->Screen().consentDialog);
    EXPECT_EQ(rec->Names(), (std::vector<std::string>{"OnUserNotConsent"}));

    auto fresh = std::make_shared<Recorder>();
    Make({})->ShowDialog(fresh);
    Run(3);
    EXPECT_TRUE(vendor->Screen().consentDialog);
    EXPECT_TRUE(fresh->Names().empty());
    vendor->AnswerConsent(true);
    Run(0.1);
    EXPECT_FALSE(vendor->Screen().consentDialog);
    EXPECT_EQ(fresh->Names(), (std::vector<std::string>{"OnUserConsent"}));
    EXPECT_TRUE(vendor->IsUserConsent());
}

// Five lines are expected: three calls from the system, and two callbacks, one for the sign-in and
// one for the banner load.
TEST_F(SimulatedVendorTest, TheWireLogHasEveryCrossingAndNeverTheSession) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // file.
    const auto file = std::filesystem::temp_directory_path() / ("korvan-wire-" + std::to_string(::getpid()) + ".jsonl");
    Make({});
    std::string reason;
    ASSERT_TRUE(vendor->Log().Open(file, &reason)) << reason;
    vendor->OnStartLogin(rec);
    vendor->InitBanner("b-unit", false, rec);
    vendor->LoadBanner();
    Run(3);
    // The vendor is destroyed before the file is read, so nothing more is written to it from here
    // on.
    vendor.reset();
    // The callback itself must have received a session id. Without this check the search below
    // would not compare the log with anything real.
    ASSERT_FALSE(rec->session.empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    // The raw text is searched before parsing, so the id would be found in whichever field it
    // stood.
    EXPECT_EQ(text.str().find(rec->session), std::string::npos) << "the session id is on the log";
    std::vector<nlohmann::json> lines;
    // Taking str() above did not move the stream's read position, so getline still starts at the
    // first line.
    for (std::string line; std::getline(text, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["name"], "OnStartLogin");
    EXPECT_EQ(lines[0]["thread"], "main");
    EXPECT_EQ(lines[0]["dir"], "call");
    EXPECT_EQ(lines[1]["name"], "InitBanner");
    EXPECT_EQ(lines[1]["format"], "Banner");
    EXPECT_EQ(lines[1]["args"]["unitId"], "b-unit");
    EXPECT_EQ(lines[1]["args"]["top"], false);
    for (const auto& l : lines) EXPECT_TRUE(l.contains("t") && l.contains("args")) << l.dump();
    // Found by name and not by index, since its place relative to the banner's answer is not part
    // of the contract.
    auto login = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l["name"] == "FinishLoginProcess"; });
    ASSERT_NE(login, lines.end());
    EXPECT_EQ((*login)["thread"], "platform");
    EXPECT_EQ((*login)["dir"], "callback");
    EXPECT_EQ((*login)["args"]["account"], "masked");
}

// The trace holds the number of callbacks seen after every frame, 20 loads times 90 frames, or
// 1800 entries, followed by the names. Equal traces thus mean the same answers in the same frames,
// not just the same totals.
TEST_F(SimulatedVendorTest, TheSameSeedGivesTheSameAnswersInTheSameFrames) {
    auto runWith = [&](uint32_t seed) {
        SimulatedVendorOptions o;
        o.seed = seed;
        o.fillRate = 0.5;
        Make(o);
        // Clock and recorder start afresh in each run; a leftover of either would make two runs
        // with the same seed differ.
        clock = 0;
        rec = std::make_shared<Recorder>();
        vendor->InitInterstitial("u", rec);
        std::vector<std::string> trace;
        for (int i = 0; i < 20; ++i) {
            vendor->LoadInterstitial();
            for (int f = 0; f < 90; ++f) {
                Run(1.0 / 60.0);
                trace.push_back(std::to_string(rec->Names().size()));
            }
        }
        for (const auto& n : rec->Names()) trace.push_back(n);
        return trace;
    };
    EXPECT_EQ(runWith(3), runWith(3));
    EXPECT_NE(runWith(3), runWith(4));
}

}  // namespace
}  // namespace Korvan::Testing
