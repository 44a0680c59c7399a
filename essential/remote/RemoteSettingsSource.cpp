/*
 * Connects batches of string, float or int settings to the remote settings service. Each
 * RegisterRemote call with a batch gets its own source, which takes the settings and, given a
 * callback, subscribes to three service notifications. An update runs FilterSettings; a completion
 * records the outcome and invokes the completion only if settings changed. The look-ups ask the
 * service but answer the default for a blank key.
 */
#include "essential/remote/RemoteSettingsSource.h"

#include <type_traits>

#include "essential/Analytics.h"
#include "platform/services/RemoteSettingsService.h"

namespace Korvan::Essential {

using Services::RemoteSettingsService;

// The object must be owned by a shared_ptr from the start, because RegisterEvent calls
// shared_from_this, which throws std::bad_weak_ptr otherwise.
std::shared_ptr<RemoteSettingsSource> RemoteSettingsSource::Create() {
    return std::shared_ptr<RemoteSettingsSource>(new RemoteSettingsSource());
}

template <class T>
void RemoteSettingsSource::Register(Engine::Callback<> callback, RemoteSettingArray<T> settings) {
    if (!settings) return;
    std::shared_ptr<RemoteSettingsSource> source = Create();
    if constexpr (std::is_same_v<T, std::string>)
        source->SetStringElements(std::move(settings));
    else if constexpr (std::is_same_v<T, float>)
        source->SetFloatElements(std::move(settings));
    else
        source->SetIntElements(std::move(settings));
    if (!callback) return;  // unregistered: dropped here, the settings are never filled
    source->RegisterEvent(std::move(callback));
}

void RemoteSettingsSource::RegisterRemote(Engine::Callback<> callback, RemoteSettingArray<std::string> settings) {
    Register(std::move(callback), std::move(settings));
}
void RemoteSettingsSource::RegisterRemote(Engine::Callback<> callback, RemoteSettingArray<float> settings) {
    Register(std::move(callback), std::move(settings));
}
void RemoteSettingsSource::RegisterRemote(Engine::Callback<> callback, RemoteSettingArray<int32_t> settings) {
    Register(std::move(callback), std::move(settings));
}

void RemoteSettingsSource::RegisterEvent(Engine::Callback<> completed) {
    Completed.Add(std::move(completed));
    // The listeners own the source: it lives as long as the service keeps them.
    std::shared_ptr<RemoteSettingsSource> self = shared_from_this();
    // Each lambda holds its own copy of self, which keeps the source alive after Register drops
    // its local pointer; capturing this instead would leave the listeners with a dangling pointer.
    RemoteSettingsService::AddBeforeFetchFromServerListener([self] { self->OnBeforeFetchFromServer(); });
    RemoteSettingsService::AddSettingsUpdatedListener([self] { self->OnSettingsUpdated(); });
    RemoteSettingsService::AddSettingsCompletedListener(
        [self](bool wasUpdatedFromServer, bool settingsChanged, int serverResponse) {
            self->OnSettingsCompleted(wasUpdatedFromServer, settingsChanged, serverResponse);
        });
}

bool RemoteSettingsSource::GetBool(std::string_view key, bool defaultValue) {
    // A key such as " \t" returns the default without a service call.
    return IsBlankRemoteKey(key) ? defaultValue : RemoteSettingsService::GetBool(key, defaultValue);
}
float RemoteSettingsSource::GetFloat(std::string_view key, float defaultValue) {
    return IsBlankRemoteKey(key) ? defaultValue : RemoteSettingsService::GetFloat(key, defaultValue);
}
int32_t RemoteSettingsSource::GetInt(std::string_view key, int32_t defaultValue) {
    return IsBlankRemoteKey(key) ? defaultValue : RemoteSettingsService::GetInt(key, defaultValue);
}
int64_t RemoteSettingsSource::GetLong(std::string_view key, int64_t defaultValue) {
    return IsBlankRemoteKey(key) ? defaultValue : RemoteSettingsService::GetLong(key, defaultValue);
}
std::string RemoteSettingsSource::GetString(std::string_view key, std::string_view defaultValue) {
    return IsBlankRemoteKey(key) ? std::string(defaultValue) : RemoteSettingsService::GetString(key, defaultValue);
}

void RemoteSettingsSource::OnBeforeFetchFromServer() {}

void RemoteSettingsSource::OnSettingsUpdated() {
    Analytics::Guarded([&] { FilterSettings(); });
}

void RemoteSettingsSource::OnSettingsCompleted(bool wasUpdatedFromServer, bool settingsChanged,
                                               int32_t serverResponse) {
    SetWasUpdatedFromServer(wasUpdatedFromServer);
    // Assigned directly, because SetSettingsChanged would invoke the completion itself, outside
    // the guard, and the guarded call below would then do it a second time.
    m_SettingsChanged = settingsChanged;
    // A failing callback is reported; the response is recorded all the same.
    if (settingsChanged) Analytics::Guarded([&] { InvokeCompleted(); });
    // Recorded after the callbacks, which therefore still see the response of the previous
    // completion.
    SetServerResponse(serverResponse);
}

// Passing true invokes the completion on every call, even if the flag was already true.
void RemoteSettingsSource::SetSettingsChanged(bool value) {
    m_SettingsChanged = value;
    if (value) InvokeCompleted();
}

// The success flag is derived here so that it follows the code; a value other than
// c_ResponseSuccess passes false.
void RemoteSettingsSource::SetServerResponse(int32_t value) {
    m_ServerResponse = value;
    SetServerResponeSuccess(value == c_ResponseSuccess);
}

}  // namespace Korvan::Essential
