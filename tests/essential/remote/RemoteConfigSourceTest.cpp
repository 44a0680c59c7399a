// The unconnected configuration source: its registry, default answers and completion subscriptions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "essential/remote/RemoteConfigSource.h"
#include "platform/engine/Text.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;

namespace {

struct LevelAsset : DataAsset {
    int clusters = 12;
};
struct OtherAsset : DataAsset {};

// Supplies member-function callbacks: two methods on one object and the same method on two objects
// let the tests vary each part of a callback alone.
struct Listener {
    int completed = 0;
    void OnCompleted() { ++completed; }
    void OnOther() {}
};

using RemoteConfigSourceTest = Korvan::Testing::TestWorld;

}  // namespace

TEST_F(RemoteConfigSourceTest, OneSourcePerEnvironmentInCreationOrder) {
    RemoteConfigSource& byDefault = RemoteConfigSource::GetRemoteConfigSource(std::nullopt);
    EXPECT_EQ(&RemoteConfigSource::GetRemoteConfigSource(std::nullopt), &byDefault);
    RemoteConfigSource& x = RemoteConfigSource::GetRemoteConfigSource("x");
    EXPECT_NE(&x, &byDefault);
    EXPECT_EQ(&RemoteConfigSource::GetRemoteConfigSource("x"), &x);
    RemoteConfigSource& empty = RemoteConfigSource::GetRemoteConfigSource("");
    EXPECT_NE(&empty, &byDefault) << "an empty id is an environment of its own";

    const auto& sources = RemoteConfigSource::Sources();
    // Five requests so far, three sources: a repeated id returns the one already recorded. The
    // order is that of the first requests.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].get(), &byDefault);
    EXPECT_EQ(sources[1].get(), &x);
    EXPECT_EQ(x.GetEnvironmentId(), "x");
    EXPECT_EQ(byDefault.GetEnvironmentId(), std::nullopt);

    // Built directly with an id already in use, so it neither joins the list nor replaces the
    // recorded x.
    RemoteConfigSource standalone("x");
    EXPECT_EQ(RemoteConfigSource::Sources().size(), 3u) << "only requested sources are recorded";
}

TEST_F(RemoteConfigSourceTest, EverySettingIsFilledWithItsDefaultAndNothingCompletes) {
    RemoteConfigSource& source = RemoteConfigSource::GetRemoteConfigSource(std::nullopt);
    auto flag = std::make_shared<RemoteSetting<bool>>("Flag", true);
    auto rate = std::make_shared<RemoteSetting<float>>("Rate", 0.5f);
    auto count = std::make_shared<RemoteSetting<int32_t>>("Count", 4);
    auto big = std::make_shared<RemoteSetting<int64_t>>("Big", 1);
    auto text = std::make_shared<RemoteSetting<std::string>>("Text", "a");
    auto json = std::make_shared<StringJsonRemoteSetting>("Json", "{}");
    auto asset = std::make_shared<AssetJsonRemoteSetting>("Asset", std::make_shared<LevelAsset>());
    Text* label = Entity::Create("label")->AddComponent<Text>();
    auto component = std::make_shared<ComponentJsonRemoteSetting>("Component", Ref<Component>(label));
    auto blank = std::make_shared<RemoteSetting<int32_t>>(" ", 7);

    // The null element must be skipped while flag beside it is still filled.
    source.Receive(RemoteSettingArray<bool>({flag, nullptr}));
    source.Receive(RemoteSettingArray<float>({rate}));
    source.Receive(RemoteSettingArray<int32_t>({count, blank}));
    source.Receive(RemoteSettingArray<int64_t>({big}));
    source.Receive(RemoteSettingArray<std::string>({text}));
    source.Receive(RemoteSettingArray<std::string>());  // absent: ignored
    source.ReceiveJson(SharedSettings<StringJsonRemoteSetting>({json}));
    source.ReceiveJson(SharedSettings<AssetJsonRemoteSetting>({asset}));
    source.ReceiveJson(SharedSettings<ComponentJsonRemoteSetting>({component}));

    // Every remote value is moved off its default after the hand-over, so finding the default
    // again below proves that Fetch or FilterSettings filled it. Count goes 4, 9, 4; the blank key
    // goes 7, 8 and stays at 8.
    flag->SetRemote(false);
    rate->SetRemote(2);
    count->SetRemote(9);
    big->SetRemote(9);
    text->SetRemote("b");
    json->SetRemote("[]");
    asset->SetRemote(nullptr);
    component->SetRemote(nullptr);
    blank->SetRemote(8);
    Listener listener;
    // Registered before Fetch so that a completion during the call would be counted too.
    source.RegisterCompletedEvent(Callback<>(&listener, &Listener::OnCompleted));
    source.Fetch(std::nullopt, {}, {});
    source.FilterSettings();

    EXPECT_TRUE(flag->Remote());
    EXPECT_EQ(rate->Remote(), 0.5f);
    EXPECT_EQ(count->Remote(), 4);
    EXPECT_EQ(big->Remote(), 1);
    EXPECT_EQ(text->Remote(), "a");
    EXPECT_EQ(json->Remote(), "{}");
    ASSERT_NE(asset->GetRemote<LevelAsset>(), nullptr);
    EXPECT_EQ(asset->GetRemote<LevelAsset>()->clusters, 12);
    // The asset is a LevelAsset, so asking for another type gives null instead of a wrong cast.
    EXPECT_EQ(asset->GetRemote<OtherAsset>(), nullptr);
    EXPECT_EQ(component->GetRemote<Text>(), label);
    EXPECT_EQ(blank->Remote(), 8) << "a blank key is never filled";
    EXPECT_FALSE(source.IsFetchCompleted());
    EXPECT_FALSE(source.IsAppConfigValid());
    EXPECT_EQ(listener.completed, 0);
    // Look-ups do not consult the settings handed over: Json holds {} and Count holds 4, yet the
    // caller's own fallback comes back.
    EXPECT_EQ(source.GetJson("Json", "null"), "null");
    EXPECT_EQ(source.GetInt("Count", -1), -1);
}

TEST_F(RemoteConfigSourceTest, ComponentSettingOfAnotherTypeOrDestroyedGivesNull) {
    Entity* e = Entity::Create("label");
    Text* label = e->AddComponent<Text>();
    ComponentJsonRemoteSetting setting("Component", Ref<Component>(label));
    // A component type the label is not, which the typed getter has to notice.
    struct Other : Behaviour {};
    EXPECT_EQ(setting.GetRemote<Other>(), nullptr);
    Destroy(e);
    // The frame lets the destruction take effect. The setting was given a Ref and not a bare
    // pointer, so it can tell that the label is gone.
    Frames(1);
    EXPECT_EQ(setting.GetRemote<Text>(), nullptr);
}

TEST_F(RemoteConfigSourceTest, RegisterCompletedEventSubscribesEachCallbackOnce) {
    RemoteConfigSource& source = RemoteConfigSource::GetRemoteConfigSource("x");
    Listener a, b;
    const Callback<> aCompleted(&a, &Listener::OnCompleted);
    source.RegisterCompletedEvent(aCompleted);
    // A separate Callback object, yet equal to the first since target and method match, so it is
    // not added again.
    source.RegisterCompletedEvent(Callback<>(&a, &Listener::OnCompleted));
    EXPECT_EQ(source.Completed.Count(), 1u);
    source.RegisterCompletedEvent(Callback<>(&a, &Listener::OnOther));
    source.RegisterCompletedEvent(Callback<>(&b, &Listener::OnCompleted));
    source.RegisterCompletedEvent(nullptr);
    // One for the first callback, one for the other method, one for the other object, none for
    // null: 3.
    EXPECT_EQ(source.Completed.Count(), 3u);

    EXPECT_TRUE(RemoteConfigSource::Exists(&source.Completed, aCompleted));
    // Both b and OnOther are subscribed, but not together: target and method have to match in one
    // entry.
    EXPECT_FALSE(RemoteConfigSource::Exists(&source.Completed, Callback<>(&b, &Listener::OnOther)));
    EXPECT_FALSE(RemoteConfigSource::Exists(nullptr, aCompleted));
    EXPECT_FALSE(RemoteConfigSource::Exists(&source.Completed, nullptr));
    EXPECT_EQ(a.completed + b.completed, 0) << "never completes, so never called";
}
