#pragma once
// Remote values from the platform's remote-settings service. Each registration makes one source
// that refills its settings on every update notification and raises Completed after a fetch
// that changed the settings. The service keeps the source alive for the rest of the process.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "essential/remote/RemoteSource.h"

namespace Korvan::Essential {

class RemoteSettingsSource : public RemoteSource, public std::enable_shared_from_this<RemoteSettingsSource> {
public:
    static constexpr int32_t c_ResponseSuccess = 200;

    // A source that is not yet subscribed to the service.
    static std::shared_ptr<RemoteSettingsSource> Create();
    RemoteSettingsSource(const RemoteSettingsSource&) = delete;
    RemoteSettingsSource& operator=(const RemoteSettingsSource&) = delete;

    // Nothing for absent settings. Otherwise a new source for them, subscribed to the service
    // with `callback` on Completed; without a callback it is never subscribed, so the settings
    // keep their defaults.
    static void RegisterRemote(Engine::Callback<> callback, RemoteSettingArray<std::string> settings);
    static void RegisterRemote(Engine::Callback<> callback, RemoteSettingArray<float> settings);
    static void RegisterRemote(Engine::Callback<> callback, RemoteSettingArray<int32_t> settings);

    // Subscribes `completed` to Completed and this source to the service's three notifications.
    void RegisterEvent(Engine::Callback<> completed) override;

    // The service's value for `key`; `defaultValue` for a blank key or one the service lacks.
    bool GetBool(std::string_view key, bool defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) override;
    int64_t GetLong(std::string_view key, int64_t defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;

    void OnBeforeFetchFromServer();
    void OnSettingsUpdated();
    // Completed is raised only when `settingsChanged`, before the response is recorded.
    void OnSettingsCompleted(bool wasUpdatedFromServer, bool settingsChanged, int32_t serverResponse);

    bool SettingsChanged() const { return m_SettingsChanged; }
    // Setting it to true also raises Completed.
    void SetSettingsChanged(bool value);
    bool ServerResponeSuccess() const { return m_ServerResponeSuccess; }
    void SetServerResponeSuccess(bool value) { m_ServerResponeSuccess = value; }
    int32_t ServerResponse() const { return m_ServerResponse; }
    // Also records whether it is the success code.
    void SetServerResponse(int32_t value);

private:
    RemoteSettingsSource() = default;

    template <class T>
    static void Register(Engine::Callback<> callback, RemoteSettingArray<T> settings);

    bool m_SettingsChanged = false;
    bool m_ServerResponeSuccess = false;
    int32_t m_ServerResponse = 0;
};

}  // namespace Korvan::Essential
