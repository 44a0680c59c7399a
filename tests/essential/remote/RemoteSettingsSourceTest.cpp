// Remote settings filled from the remote-settings service (a JSON file) and its notifications.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "essential/remote/RemoteSettingsSource.h"
#include "platform/engine/Debug.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RemoteSettingsService.h"

using namespace Korvan::Essential;
using Korvan::Engine::Callback;
using Korvan::Services::RemoteSettingsService;

namespace {

// T is spelled out at the calls below: from the bare arguments 60 would give int and a literal a
// char pointer, neither of which is the setting type wanted.
template <class T>
std::shared_ptr<RemoteSetting<T>> Setting(std::string key, T value) {
    return std::make_shared<RemoteSetting<T>>(std::move(key), std::move(value));
}

// Holds a World of its own instead of deriving from TestWorld. As a member it exists before SetUp
// and outlives TearDown, so both can reach the services.
class RemoteSettingsSourceTest : public ::testing::Test {
protected:
    Korvan::Engine::World m_World;  // the services keep their state in a world
    void SetUp() override {
        Korvan::Engine::Debug::SetEchoToStderr(false);
        RemoteSettingsService::Reset();
        Korvan::Services::AnalyticsService::Reset();
        m_Dir = std::filesystem::temp_directory_path() / ("korvan-remote-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
        m_File = m_Dir / "remote-settings.json";
        // Fetch takes no path, so it is this call that names the file the tests write later.
        RemoteSettingsService::Load(m_File);  // nothing there yet
    }
    void TearDown() override {
        RemoteSettingsService::Reset();  // drops the sources the service keeps
        std::filesystem::remove_all(m_Dir);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // Fetch reads it; a former file is overwritten.
    void WriteSettings(const std::string& json) { std::ofstream(m_File) << json; }
    Callback<> Counting(int& calls) {
        // The counter is captured by reference and the service may keep the callback until
        // TearDown, so no Fetch may run after the test body has returned.
        return Callback<>::FromFunction([&calls] { ++calls; });
    }

    std::filesystem::path m_Dir, m_File;
    std::shared_ptr<RemoteSetting<float>> interval = Setting<float>("AdsInterstitialInterval", 60);
    std::shared_ptr<RemoteSetting<float>> blank = Setting<float>(" \t", 1);
    std::shared_ptr<RemoteSetting<int32_t>> order = Setting<int32_t>("AdOrder_ironSouce", 0);
    std::shared_ptr<RemoteSetting<std::string>> name = Setting<std::string>("nikename", "guest");
};

}  // namespace

TEST_F(RemoteSettingsSourceTest, AFetchThatChangedTheFileFillsTheSettingsAndCompletes) {
    int floatCalls = 0, intCalls = 0, stringCalls = 0;
    RemoteSettingsSource::RegisterRemote(Counting(floatCalls), RemoteSettingArray<float>({interval, blank, nullptr}));
    RemoteSettingsSource::RegisterRemote(Counting(intCalls), RemoteSettingArray<int32_t>({order}));
    RemoteSettingsSource::RegisterRemote(Counting(stringCalls), RemoteSettingArray<std::string>({name}));
    EXPECT_EQ(interval->Remote(), 60.0f) << "nothing filled before a notification";

    // In the raw string \t reaches the parser as a JSON escape and becomes a tab, so the last key
    // equals that of blank; its 9 is still ignored.
    WriteSettings(R"({"AdsInterstitialInterval": 45.5, "AdOrder_ironSouce": 3, "nikename": "ada", " \t": 9})");
    RemoteSettingsService::Fetch();
    EXPECT_EQ(interval->Remote(), 45.5f);
    EXPECT_EQ(interval->Default(), 60.0f);
    EXPECT_EQ(order->Remote(), 3);
    EXPECT_EQ(name->Remote(), "ada");
    EXPECT_EQ(blank->Remote(), 1.0f) << "a white-space key is never filled";
    EXPECT_EQ(floatCalls, 1);
    EXPECT_EQ(intCalls, 1);
    EXPECT_EQ(stringCalls, 1);

    // Unchanged: the update notification refills, but no completion callback runs.
    interval->SetRemote(0);
    // The 0 set above is neither the default nor the file's value, so 45.5 afterwards proves a
    // refill.
    RemoteSettingsService::Fetch();
    EXPECT_EQ(interval->Remote(), 45.5f);
    EXPECT_EQ(floatCalls, 1);

    // A key that went away falls back to the default.
    WriteSettings(R"({"AdOrder_ironSouce": 3})");
    RemoteSettingsService::Fetch();
    EXPECT_EQ(interval->Remote(), 60.0f);
    EXPECT_EQ(name->Remote(), "guest");
    // Losing a key changes the file's contents, so this fetch completes again.
    EXPECT_EQ(floatCalls, 2);
}

TEST_F(RemoteSettingsSourceTest, WithoutAFileTheSettingsKeepTheirDefaults) {
    int calls = 0;
    RemoteSettingsSource::RegisterRemote(Counting(calls), RemoteSettingArray<float>({interval}));
    RemoteSettingsService::Fetch();
    EXPECT_EQ(interval->Remote(), 60.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(RemoteSettingsSourceTest, RegisteringWithoutACallbackOrSettingsFillsNothing) {
    // The settings are valid here and just the callback is absent; the file offers 45 and 3, yet
    // 60 and 0 must remain.
    RemoteSettingsSource::RegisterRemote(nullptr, RemoteSettingArray<float>({interval}));
    RemoteSettingsSource::RegisterRemote(nullptr, RemoteSettingArray<int32_t>({order}));
    int calls = 0;
    RemoteSettingsSource::RegisterRemote(Counting(calls), RemoteSettingArray<std::string>());
    WriteSettings(R"({"AdsInterstitialInterval": 45, "AdOrder_ironSouce": 3})");
    RemoteSettingsService::Fetch();
    EXPECT_EQ(interval->Remote(), 60.0f);
    EXPECT_EQ(order->Remote(), 0);
    EXPECT_EQ(calls, 0) << "absent settings make no source";
}

TEST_F(RemoteSettingsSourceTest, CompletionRunsBeforeTheResponseIsRecorded) {
    auto source = RemoteSettingsSource::Create();
    auto sound = Setting<bool>("SoundOn", true);
    auto seed = Setting<int64_t>("Seed", 1);
    source->SetBoolElements(RemoteSettingArray<bool>({sound}));
    source->SetLongElements(RemoteSettingArray<int64_t>({seed, nullptr}));
    std::vector<int32_t> responsesSeen;
    // Notes the response as a completion callback sees it: still 0 from before, with 200 recorded
    // after the callbacks have run. A callback cannot learn the outcome of the current fetch this
    // way.
    source->RegisterEvent(Callback<>::FromFunction([&] { responsesSeen.push_back(source->ServerResponse()); }));

    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read through a
    // double it would come out one lower, ending in 992.
    WriteSettings(R"({"SoundOn": false, "Seed": 9007199254740993})");
    RemoteSettingsService::Fetch();
    EXPECT_FALSE(sound->Remote());
    EXPECT_EQ(seed->Remote(), 9007199254740993);
    EXPECT_EQ(responsesSeen, std::vector<int32_t>{0});
    EXPECT_EQ(source->ServerResponse(), 200);
    EXPECT_TRUE(source->ServerResponeSuccess());
    EXPECT_TRUE(source->WasUpdatedFromServer());
    EXPECT_TRUE(source->SettingsChanged());

    // A malformed file: the values stay, the response is recorded, no completion.
    WriteSettings("{\"SoundOn\": tru");
    RemoteSettingsService::Fetch();
    // The default is true, so false shows that a malformed file keeps the last values, where a
    // missing key would bring the default back.
    EXPECT_FALSE(sound->Remote());
    EXPECT_EQ(responsesSeen.size(), 1u);
    EXPECT_EQ(source->ServerResponse(), RemoteSettingsService::c_ResponseMalformed);
    EXPECT_FALSE(source->ServerResponeSuccess());
    EXPECT_FALSE(source->WasUpdatedFromServer());
    EXPECT_FALSE(source->SettingsChanged());
}

TEST_F(RemoteSettingsSourceTest, LookUpsAnswerTheDefaultForBlankOrUnknownKeys) {
    // Puts values in without a file. The key made of one space really holds 6, so the fallback 1
    // shows that blank keys are refused, not merely absent.
    ASSERT_TRUE(RemoteSettingsService::SetValuesForTests(R"({"": 5, " ": 6, "Lives": 3, "Speed": 1.5})"));
    auto source = RemoteSettingsSource::Create();
    EXPECT_EQ(source->GetInt("", 1), 1);
    EXPECT_EQ(source->GetInt(" ", 1), 1);
    EXPECT_EQ(source->GetInt("Lives", 1), 3);
    EXPECT_EQ(source->GetInt("Unknown", 1), 1);
    EXPECT_EQ(source->GetFloat("Speed", 0), 1.5f);
    EXPECT_EQ(source->GetString("Lives", "none"), "none") << "another type answers the default";
}

TEST_F(RemoteSettingsSourceTest, SettingSettingsChangedToTrueRaisesCompleted) {
    auto source = RemoteSettingsSource::Create();
    int calls = 0;
    source->Completed.Add(Counting(calls));
    // Passing false raises nothing; true runs the callbacks at once, with no fetch involved.
    source->SetSettingsChanged(false);
    EXPECT_EQ(calls, 0);
    source->SetSettingsChanged(true);
    EXPECT_EQ(calls, 1);
    source->SetServerResponse(404);
    EXPECT_FALSE(source->ServerResponeSuccess());
}
