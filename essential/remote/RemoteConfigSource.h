#pragma once
// Remote values by environment, with JSON settings. Connected to no service: every look-up
// answers the caller's default, a fetch requests nothing and the source never completes, so
// settings received here keep their defaults.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "essential/remote/JsonRemoteSettings.h"
#include "essential/remote/RemoteSetting.h"
#include "platform/engine/Event.h"

namespace Korvan::Essential {

// User or application attributes handed to a configuration service; opaque, and none are used.
struct RemoteConfigAttributes {};

class RemoteConfigSource {
public:
    // An environment identifier; nullopt stands for the default environment.
    using EnvironmentId = std::optional<std::string>;

    // The source of `environmentId`, created and recorded on the first request. A null id finds
    // the first source whose id is null or the default id.
    static RemoteConfigSource& GetRemoteConfigSource(const EnvironmentId& environmentId,
                                                     const RemoteConfigAttributes& userAttributes = {},
                                                     const RemoteConfigAttributes& appAttributes = {});
    // Every source GetRemoteConfigSource created, in creation order.
    static const std::vector<std::unique_ptr<RemoteConfigSource>>& Sources() { return R().s_RemoteConfigSources; }

    explicit RemoteConfigSource(EnvironmentId environmentId, const RemoteConfigAttributes& userAttributes = {},
                                const RemoteConfigAttributes& appAttributes = {});
    RemoteConfigSource(const RemoteConfigSource&) = delete;
    RemoteConfigSource& operator=(const RemoteConfigSource&) = delete;

    const EnvironmentId& GetEnvironmentId() const { return m_EnvironmentId; }
    bool IsFetchCompleted() const { return m_IsFetchCompleted; }

    // Requests nothing.
    void Fetch(const EnvironmentId& environmentId, const RemoteConfigAttributes& userAttributes,
               const RemoteConfigAttributes& appAttributes);
    void InitDefaultEnvironmentId();
    bool IsAppConfigValid() const { return false; }

    // Keeps the settings (filled at once only after a completed fetch); absent arrays are ignored.
    void Receive(RemoteSettingArray<bool> settings);
    void Receive(RemoteSettingArray<float> settings);
    void Receive(RemoteSettingArray<int32_t> settings);
    void Receive(RemoteSettingArray<int64_t> settings);
    void Receive(RemoteSettingArray<std::string> settings);
    void ReceiveJson(SharedSettings<StringJsonRemoteSetting> settings);
    void ReceiveJson(SharedSettings<AssetJsonRemoteSetting> settings);
    void ReceiveJson(SharedSettings<ComponentJsonRemoteSetting> settings);

    // Bool, float, int, then the JSON settings, then long and string.
    void FilterSettings();
    // String JSON, asset JSON, component JSON.
    void FilterJsonSettings();

    // Each answers `defaultValue`: nothing is ever fetched.
    bool GetBool(std::string_view key, bool defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    std::string GetJson(std::string_view key, std::string_view defaultValue) const;
    std::string GetStringJson(std::string_view key, std::string_view defaultValue) const;
    DataAssetRef GetAssetJson(std::string_view key, DataAssetRef defaultValue) const;
    Engine::Ref<Engine::Component> GetComponentJson(std::string_view key,
                                                    Engine::Ref<Engine::Component> defaultValue) const;

    // Subscribes `callback` to Completed once, however often it is registered; absent callbacks
    // are ignored.
    void RegisterCompletedEvent(Engine::Callback<> callback);
    // Whether `event` already holds `handler` (same receiver, same method); false if either is absent.
    static bool Exists(const Engine::Event<>* event, const Engine::Callback<>& handler);

    Engine::Event<> Completed;

private:
    template <class Setting>
    void Keep(SharedSettings<Setting> settings, std::vector<std::shared_ptr<Setting>>& kept);
    template <class Setting>
    void Fill(const std::vector<std::shared_ptr<Setting>>& settings);

    std::vector<std::shared_ptr<StringJsonRemoteSetting>> m_StringJsonSettings;
    std::vector<std::shared_ptr<AssetJsonRemoteSetting>> m_AssetJsonSettings;
    std::vector<std::shared_ptr<ComponentJsonRemoteSetting>> m_ComponentJsonSettings;
    // The sources registered in a world, with the default environment they match.
    struct Registry {
        EnvironmentId s_DefaultEnvironmentId;
        std::vector<std::unique_ptr<RemoteConfigSource>> s_RemoteConfigSources;
    };
    static Registry& R();
    EnvironmentId m_EnvironmentId;
    bool m_IsFetchCompleted = false;
    std::vector<std::shared_ptr<RemoteSetting<bool>>> m_BoolSettings;
    std::vector<std::shared_ptr<RemoteSetting<float>>> m_FloatSettings;
    std::vector<std::shared_ptr<RemoteSetting<int32_t>>> m_IntSettings;
    std::vector<std::shared_ptr<RemoteSetting<int64_t>>> m_LongSettings;
    std::vector<std::shared_ptr<RemoteSetting<std::string>>> m_StringSettings;
};

}  // namespace Korvan::Essential
