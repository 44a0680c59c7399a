/*
 * Plays the platform side of ads, consent and game center on a thread of its own, driven by a
 * clock the caller moves. A call on one of these interfaces is logged at once through Call and its
 * effect queued; AdvanceTo moves the clock, lets the thread run what has fallen due and waits
 * until it is done. Tasks change the units and the screen, queue later answers with At and deliver
 * them through Callback. m_Mutex guards this shared state and is free while a task runs, so tasks
 * lock it themselves. Without AdvanceTo no answer arrives.
 */
#include "platform/vendor/SimulatedVendor.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Korvan::Vendor {

namespace {
// The enumerator's value is the slot in m_Units, so a new format needs a slot there as well as a
// name in ToString.
int Index(VendorFormat f) { return static_cast<int>(f); }
}  // namespace

// These texts also form the logged call names, such as "Load" + "Banner", so changing one changes
// the log.
const char* ToString(VendorFormat format) {
    switch (format) {
        case VendorFormat::Banner: return "Banner";
        case VendorFormat::Interstitial: return "Interstitial";
        case VendorFormat::Reward: return "Reward";
        case VendorFormat::AppOpen: return "AppOpen";
    }
    return "";
}

// The thread may enter Loop before this constructor returns. Members are initialised in the order
// of their declaration, so m_Thread must be declared after everything Loop touches.
SimulatedVendor::SimulatedVendor(SimulatedVendorOptions options, std::shared_ptr<WireLog> log)
    : m_Options(std::move(options)), m_Log(std::move(log)), m_Random(m_Options.seed), m_Consent(m_Options.storedConsent),
      m_Thread([this] { Loop(); }) {}

// Stops the thread and waits for it. A task already running is finished first; tasks still queued
// are dropped, so their callbacks do not come.
SimulatedVendor::~SimulatedVendor() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Idle.notify_all();
    m_Thread.join();
}

// --- Clock and the platform thread ------------------------------------------------------------

void SimulatedVendor::AdvanceTo(double clock, double gameTime) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The clock does not run backwards: an earlier value is ignored, though the game time is still
    // taken over.
    if (clock > m_Clock) m_Clock = clock;
    m_GameTime = gameTime;
    // Most frames nothing is due: one lock and a look at the queue's head.
    if (!DueLocked()) return;
    m_Advancing = true;
    m_Wake.notify_all();
    // Blocks the caller until the due work is done, including tasks that tasks add for the same
    // moment. m_Busy covers the task that has left the queue but is still running. A callback that
    // waited for the calling thread would therefore hang both.
    m_Idle.wait(lock, [this] { return m_Stop || (!DueLocked() && !m_Busy); });
    m_Advancing = false;
}

double SimulatedVendor::Clock() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Clock;
}

// The body of the platform thread. It takes tasks one at a time, and only while AdvanceTo waits
// for it, so tasks never overlap each other.
void SimulatedVendor::Loop() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stop) {
        if (m_Advancing && DueLocked()) {
            Task task = m_Tasks.top();
            m_Tasks.pop();
            m_Busy = true;
            // Released because tasks lock m_Mutex themselves, directly or through At, and a
            // std::mutex cannot be locked twice by one thread.
            lock.unlock();
            task.run();
            lock.lock();
            m_Busy = false;
            continue;
        }
        // Nothing left to run: wakes AdvanceTo, whose condition can hold now that m_Busy is false.
        m_Idle.notify_all();
        m_Wake.wait(lock, [this] { return m_Stop || (m_Advancing && DueLocked()); });
    }
}

// The caller must hold m_Mutex. The delay counts from the clock as it stands now: a call made at
// 10.0 is due at once, but if the next AdvanceTo goes to 10.1, an answer its task queues with a
// delay of 0.2 is due at 10.3. m_Order numbers the tasks, so those due at the same time can still
// be told apart.
void SimulatedVendor::AtLocked(double delay, std::function<void()> run) {
    m_Tasks.push(Task{m_Clock + delay, m_Order++, std::move(run)});
}

void SimulatedVendor::At(double delay, std::function<void()> run) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    AtLocked(delay, std::move(run));
}

// The way in for the logged calls: notes the time, queues `run` for the next AdvanceTo and writes
// the log entry after releasing the lock. Without a current world the time last given to AdvanceTo
// is used.
void SimulatedVendor::Call(const char* name, std::optional<VendorFormat> format, nlohmann::json args, std::function<void()> run) {
    WireLogEntry e;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A call is stamped with the game time of the frame that makes it.
        e.t = Engine::World::HasCurrent() ? Engine::Time::timeAsDouble() : m_GameTime;
        AtLocked(0, std::move(run));
    }
    e.name = name;
    if (format) e.format = ToString(*format);
    e.args = std::move(args);
    m_Log->Write(std::move(e));
}

void SimulatedVendor::Callback(const char* name, std::optional<VendorFormat> format, nlohmann::json args,
                               const std::function<void()>& deliver) {
    WireLogEntry e;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        e.t = m_GameTime;
    }
    // Fixed to true, so this method belongs in tasks run by Loop and not in calls from outside.
    e.platformThread = true;
    e.callback = true;
    e.name = name;
    if (format) e.format = ToString(*format);
    e.args = std::move(args);
    // Logged before delivery, so whatever the receiver logs in response comes after it. `deliver`
    // runs before this method returns, which lets callers capture their locals by reference.
    m_Log->Write(std::move(e));
    deliver();
}

// Sends one ad answer, chosen by its name, to the callback the unit has at this moment; after a
// new Init, an answer to an older Load goes to the new callback. Without a callback nothing is
// logged or sent.
void SimulatedVendor::UnitCallback(VendorFormat format, const char* name) {
    std::shared_ptr<IAdUnitCallback> cb;
    std::shared_ptr<IRewardCallback> reward;
    {
        // The pointers are copied out under the lock and called after it, so the receiver can call
        // back into the bridge, and the object lives through the call even if an Init replaces it.
        std::lock_guard<std::mutex> lock(m_Mutex);
        cb = m_Units[Index(format)].callback;
        reward = m_Units[Index(format)].reward;
    }
    if (!cb) return;
    const std::string n = name;
    Callback(name, format, nlohmann::json::object(), [&] {
        if (n == "OnAdLoadSuccess") cb->OnAdLoadSuccess();
        else if (n == "OnAdLoadFailed") cb->OnAdLoadFailed();
        else if (n == "OnAdOpening") cb->OnAdOpening();
        else if (n == "OnAdClosed") cb->OnAdClosed();
        else if (n == "OnAdFailedToShow") cb->OnAdFailedToShow();
        else if (n == "OnRewarded" && reward) reward->OnRewarded();
    });
}

// Gives a value from 0 up to but not including 1, so `Roll() < rate` never holds at rate 0. It
// takes no lock: m_Random is used only in tasks, which run one at a time.
double SimulatedVendor::Roll() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_Random); }

// latencyMin must not exceed latencyMax, as the distribution requires.
double SimulatedVendor::LatencyRoll() {
    return std::uniform_real_distribution<double>(m_Options.latencyMin, m_Options.latencyMax)(m_Random);
}

// --- The ad bridge ------------------------------------------------------------------------------

void SimulatedVendor::InitAdSDK(const std::string& appId, std::shared_ptr<IAdSDKCallback> callback, bool flag) {
    nlohmann::json args = {{"appId", appId}, {"callback", DescribeCallback(callback)}, {"flag", flag}};
    // The answer takes two steps: the call's own task, then a second one 0.2 later. A null
    // callback is logged like any other but gets no answer.
    Call("InitAdSDK", std::nullopt, std::move(args), [this, callback] {
        if (!callback) return;
        At(0.2, [this, callback] {
            const bool fails = m_Options.initFails;
            Callback(fails ? "OnInitFailed" : "OnInitSuccess", std::nullopt, nlohmann::json::object(),
                     [&] { fails ? callback->OnInitFailed() : callback->OnInitSuccess(); });
        });
    });
}

// Logs the Init at once, but the unit changes only when the task runs. An ad loaded earlier is
// given up, while a banner already on screen stays, since m_Screen is not touched.
void SimulatedVendor::InitUnit(VendorFormat format, const std::string& unitId, std::shared_ptr<IAdUnitCallback> callback,
                               bool top, nlohmann::json args) {
    const std::string name = std::string("Init") + ToString(format);
    Call(name.c_str(), format, std::move(args), [this, format, unitId, callback, top] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        Unit& u = m_Units[Index(format)];
        u.unitId = unitId;
        u.callback = callback;
        // The cast recovers OnRewarded, which the shared unit interface does not have; the other
        // formats keep null here.
        u.reward = format == VendorFormat::Reward ? std::dynamic_pointer_cast<IRewardCallback>(callback) : nullptr;
        u.top = top;
        u.loaded = false;
    });
}

void SimulatedVendor::InitBanner(const std::string& unitId, bool top, std::shared_ptr<IBannerCallback> callback) {
    nlohmann::json args = {{"unitId", unitId}, {"top", top}, {"callback", DescribeCallback(callback)}};
    InitUnit(VendorFormat::Banner, unitId, callback, top, std::move(args));
}

void SimulatedVendor::InitInterstitial(const std::string& unitId, std::shared_ptr<IInterstitialCallback> callback) {
    nlohmann::json args = {{"unitId", unitId}, {"callback", DescribeCallback(callback)}};
    InitUnit(VendorFormat::Interstitial, unitId, callback, false, std::move(args));
}

void SimulatedVendor::InitReward(const std::string& unitId, std::shared_ptr<IRewardCallback> callback) {
    nlohmann::json args = {{"unitId", unitId}, {"callback", DescribeCallback(callback)}};
    InitUnit(VendorFormat::Reward, unitId, callback, false, std::move(args));
}

void SimulatedVendor::InitAppOpen(const std::string& unitId, std::shared_ptr<IAppOpenCallback> callback) {
    nlohmann::json args = {{"unitId", unitId}, {"callback", DescribeCallback(callback)}};
    InitUnit(VendorFormat::AppOpen, unitId, callback, false, std::move(args));
}

void SimulatedVendor::Load(VendorFormat format) {
    const std::string name = std::string("Load") + ToString(format);
    Call(name.c_str(), format, nlohmann::json::object(), [this, format] {
        // Rolled in call order on this thread, so a seed repeats the answers.
        const bool silent = Roll() < m_Options.silentRate;
        // Offline skips this roll, so later rolls differ from an online run with the same seed.
        // The latency below is drawn even for a silent load, which keeps the number of draws the
        // same.
        const bool fills = !m_Options.offline && Roll() < m_Options.fillRate;
        const double latency = LatencyRoll();
        if (silent || latency >= c_LoadTimeout) {
            // The network never answers; the bridge's own timeout does.
            At(c_LoadTimeout, [this, format] { UnitCallback(format, "OnAdLoadFailed"); });
            return;
        }
        At(latency, [this, format, fills] {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // Set before the answer goes out, so the unit is ready when OnAdLoadSuccess is
                // heard. A load that does not fill leaves an earlier ad in place.
                if (fills) m_Units[Index(format)].loaded = true;
            }
            UnitCallback(format, fills ? "OnAdLoadSuccess" : "OnAdLoadFailed");
        });
    });
}

void SimulatedVendor::ShowBanner() {
    Call("ShowBanner", VendorFormat::Banner, nlohmann::json::object(), [this] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const Unit& u = m_Units[Index(VendorFormat::Banner)];
        // Without a loaded ad nothing appears and no callback tells of it. `loaded` stays true, so
        // a banner can be hidden and shown again without a new Load.
        if (u.loaded) m_Screen.banner = VendorScreen::Banner{u.unitId, u.top};
        ++m_ScreenVersion;
    });
}

void SimulatedVendor::HideBanner() {
    Call("HideBanner", VendorFormat::Banner, nlohmann::json::object(), [this] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Screen.banner.reset();
        ++m_ScreenVersion;
    });
}

void SimulatedVendor::Show(VendorFormat format) {
    const std::string name = std::string("Show") + ToString(format);
    Call(name.c_str(), format, nlohmann::json::object(), [this, format] {
        // Rolled when the call is taken up, to keep the draws in call order; the state of unit and
        // screen is judged only after the delay.
        const bool fails = Roll() < m_Options.showFailRate;
        At(c_ShowDelay, [this, format, fails] {
            bool opens = false;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                Unit& u = m_Units[Index(format)];
                // One full-screen ad at a time; a show without a loaded ad fails.
                opens = u.loaded && !fails && !m_Screen.fullScreen;
                // With the screen free, a loaded ad is spent even when the failure roll spoils it.
                // With another ad on screen the show fails but the loaded ad is kept for a later
                // try.
                if (u.loaded && !m_Screen.fullScreen) u.loaded = false;  // shown or spoiled: used up
                if (opens) m_Screen.fullScreen = VendorScreen::FullScreenAd{format, u.unitId, m_Clock, m_Options.fullScreenSeconds};
                ++m_ScreenVersion;
            }
            UnitCallback(format, opens ? "OnAdOpening" : "OnAdFailedToShow");
        });
    });
}

// Takes away the loaded ad and, for the banner format, the banner on screen. A full-screen ad
// being shown stays until CloseFullScreenAd.
void SimulatedVendor::Destroy(VendorFormat format) {
    const std::string name = std::string("Destroy") + ToString(format);
    // The unit and its callback stay: a later Load needs no new Init.
    Call(name.c_str(), format, nlohmann::json::object(), [this, format] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Units[Index(format)].loaded = false;
        if (format == VendorFormat::Banner) m_Screen.banner.reset();
        ++m_ScreenVersion;
    });
}

void SimulatedVendor::CloseFullScreenAd() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The task runs after this method has let go of the lock, so taking it again inside does not
    // block.
    AtLocked(0, [this] {
        std::optional<VendorScreen::FullScreenAd> ad;
        double now = 0;
        {
            std::lock_guard<std::mutex> inner(m_Mutex);
            ad = m_Screen.fullScreen;
            m_Screen.fullScreen.reset();
            ++m_ScreenVersion;
            now = m_Clock;
        }
        // A second close finds the screen already free and sends nothing.
        if (!ad) return;
        // The reward needs the full duration and comes before OnAdClosed. An ad of duration 5
        // shown at 12 is rewarded when closed at 17, while a close at 16 sends OnAdClosed alone.
        if (ad->format == VendorFormat::Reward && now - ad->shownAt >= ad->duration) UnitCallback(ad->format, "OnRewarded");
        UnitCallback(ad->format, "OnAdClosed");
    });
}

VendorScreen SimulatedVendor::Screen() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Screen;
}

// --- The consent dialog ---------------------------------------------------------------------------

void SimulatedVendor::ShowDialog(std::shared_ptr<IPrivacyCallback> callback) {
    Call("ShowDialog", std::nullopt, {{"callback", DescribeCallback(callback)}}, [this, callback] {
        std::optional<bool> stored;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_PrivacyCallback = callback;
            stored = m_Consent;
            if (!stored) m_Screen.consentDialog = true;
            ++m_ScreenVersion;
        }
        // An answer kept from an earlier start comes at once, without a dialog.
        if (stored) AnswerConsent(*stored);
    });
}

// The answer counts for IsUserConsent at once, while the dialog closes and the callback is told at
// the next AdvanceTo.
void SimulatedVendor::AnswerConsent(bool consent) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Consent = consent;
    AtLocked(0, [this, consent] {
        std::shared_ptr<IPrivacyCallback> cb;
        {
            std::lock_guard<std::mutex> inner(m_Mutex);
            m_Screen.consentDialog = false;
            ++m_ScreenVersion;
            cb = m_PrivacyCallback;
        }
        if (!cb) return;
        Callback(consent ? "OnUserConsent" : "OnUserNotConsent", std::nullopt, nlohmann::json::object(),
                 [&] { consent ? cb->OnUserConsent() : cb->OnUserNotConsent(); });
    });
}

// Reads as false until an answer exists. It is answered directly, without a queued task or a log
// entry.
bool SimulatedVendor::IsUserConsent() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Consent.value_or(false);
}

// --- The game-center wrapper ------------------------------------------------------------------------

void SimulatedVendor::Init() { Call("Init", std::nullopt, nlohmann::json::object(), [] {}); }

// Like Init, this leaves a log entry and an empty task; nothing answers it.
void SimulatedVendor::OnUserAgreed() { Call("OnUserAgreed", std::nullopt, nlohmann::json::object(), [] {}); }

void SimulatedVendor::OnStartLogin(std::shared_ptr<ILoginCallback> callback) {
    Call("OnStartLogin", std::nullopt, {{"callback", DescribeCallback(callback)}}, [this, callback] {
        if (!callback) return;
        // Drawn in the call's task from the generator the ad rolls share, and also when sign-in
        // will fail, so that option does not shift later draws.
        const uint32_t session = m_Random();
        At(0.3, [this, callback, session] {
            const int code = m_Options.signInFails ? c_LoginFailed : 0;
            // Stays null on failure, so the receiver must look at the code before using the
            // account.
            std::shared_ptr<MiAccountInfo> account;
            if (code == 0) {
                std::map<std::string, std::string> record{
                    {"uid", "3150417"}, {"sessionId", "s-" + std::to_string(session)}, {"nikename", "Player"}};
                account = MiAccountInfo::parse(&record);
            }
            // The account record holds the session: the log shows only that one came.
            Callback("FinishLoginProcess", std::nullopt, {{"code", code}, {"account", account ? "masked" : "null"}},
                     [&] { callback->FinishLoginProcess(code, account); });
        });
    });
}

void SimulatedVendor::OnAppExit(std::shared_ptr<IExitCallback> callback) {
    Call("OnAppExit", std::nullopt, {{"callback", DescribeCallback(callback)}}, [this, callback] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Held until AnswerExit; a second call before that replaces it.
        m_ExitCallback = callback;
        m_Screen.exitDialog = true;
        ++m_ScreenVersion;
    });
}

void SimulatedVendor::AnswerExit(bool confirm) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    AtLocked(0, [this, confirm] {
        std::shared_ptr<IExitCallback> cb;
        {
            std::lock_guard<std::mutex> inner(m_Mutex);
            m_Screen.exitDialog = false;
            ++m_ScreenVersion;
            // Moved out, so one OnAppExit gets at most one OnExit; a further answer finds null and
            // stops below.
            cb = std::move(m_ExitCallback);
        }
        if (!cb) return;
        const int code = confirm ? c_ExitConfirmed : c_ExitCancelled;
        Callback("OnExit", std::nullopt, {{"code", code}}, [&] { cb->OnExit(code); });
    });
}

}  // namespace Korvan::Vendor
