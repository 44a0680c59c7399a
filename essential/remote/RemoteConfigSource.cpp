/*
 * Keeps one source per environment in a registry held by the current world, and fills settings of
 * several kinds through one template path. The Receive overloads hand their batch to Keep, which
 * stores it by kind; FilterSettings walks the stored lists, and Fill picks the getter for each
 * kind at compile time. The getters hand back the default they are given, so a fill sets the
 * remote value to the default. m_IsFetchCompleted decides whether a batch is filled on arrival and
 * whether a new subscriber is called at once.
 */
#include "essential/remote/RemoteConfigSource.h"

#include "platform/engine/World.h"

#include <type_traits>

namespace Korvan::Essential {

RemoteConfigSource::Registry& RemoteConfigSource::R() { return Engine::World::Current().Context<Registry>(); }

RemoteConfigSource& RemoteConfigSource::GetRemoteConfigSource(const EnvironmentId& environmentId,
                                                               const RemoteConfigAttributes& userAttributes,
                                                               const RemoteConfigAttributes& appAttributes) {
    for (const std::unique_ptr<RemoteConfigSource>& source : R().s_RemoteConfigSources) {
        const EnvironmentId& id = source->m_EnvironmentId;
        // A given id must match exactly and does not fall back to a source without one. A null id
        // takes the first source that has no id or the default one: with sources "a" then null and
        // no default id, a null request skips "a" and returns the second. The attributes play no
        // part in the match.
        const bool matches = environmentId ? id == environmentId : (!id || id == R().s_DefaultEnvironmentId);
        if (matches) return *source;
    }
    // Held by unique_ptr, so references returned earlier stay valid when the vector grows.
    R().s_RemoteConfigSources.push_back(std::make_unique<RemoteConfigSource>(environmentId, userAttributes, appAttributes));
    return *R().s_RemoteConfigSources.back();
}

RemoteConfigSource::RemoteConfigSource(EnvironmentId environmentId, const RemoteConfigAttributes& /*userAttributes*/,
                                       const RemoteConfigAttributes& /*appAttributes*/)
    : m_EnvironmentId(std::move(environmentId)) {}

void RemoteConfigSource::Fetch(const EnvironmentId& /*environmentId*/, const RemoteConfigAttributes& /*userAttributes*/,
                               const RemoteConfigAttributes& /*appAttributes*/) {}

void RemoteConfigSource::InitDefaultEnvironmentId() {}

// Appends to what is already kept, so batches of 2 and 3 leave 5 entries, null and duplicate ones
// included. The pointers are shared with the caller, who sees later fills in the same objects.
template <class Setting>
void RemoteConfigSource::Keep(SharedSettings<Setting> settings, std::vector<std::shared_ptr<Setting>>& kept) {
    if (!settings) return;
    // Only the new batch is filled; settings kept earlier are untouched.
    if (m_IsFetchCompleted) Fill(*settings);
    kept.insert(kept.end(), settings->begin(), settings->end());
}

// The look-up starts from Default, not from the current remote value: with default 3 and remote 7,
// GetInt answers 3 and the remote becomes 3. A setting with a blank key is skipped and would keep
// 7.
template <class Setting>
void RemoteConfigSource::Fill(const std::vector<std::shared_ptr<Setting>>& settings) {
    for (const std::shared_ptr<Setting>& s : settings) {
        FillRemoteSetting(s.get(), [&](std::string_view key, const auto& defaultValue) {
            using Value = std::decay_t<decltype(defaultValue)>;
            // The JSON kinds are told apart by Setting and tested first: a StringJsonRemoteSetting
            // holds a std::string just like a plain string setting, so its Value alone would send
            // it to GetString.
            if constexpr (std::is_same_v<Setting, StringJsonRemoteSetting>)
                return GetStringJson(key, defaultValue);
            else if constexpr (std::is_same_v<Setting, AssetJsonRemoteSetting>)
                return GetAssetJson(key, defaultValue);
            else if constexpr (std::is_same_v<Setting, ComponentJsonRemoteSetting>)
                return GetComponentJson(key, defaultValue);
            else if constexpr (std::is_same_v<Value, bool>)
                return GetBool(key, defaultValue);
            else if constexpr (std::is_same_v<Value, float>)
                return GetFloat(key, defaultValue);
            else if constexpr (std::is_same_v<Value, int32_t>)
                return GetInt(key, defaultValue);
            else if constexpr (std::is_same_v<Value, int64_t>)
                return GetLong(key, defaultValue);
            else
                return GetString(key, defaultValue);
        });
    }
}

void RemoteConfigSource::Receive(RemoteSettingArray<bool> settings) { Keep(std::move(settings), m_BoolSettings); }
void RemoteConfigSource::Receive(RemoteSettingArray<float> settings) { Keep(std::move(settings), m_FloatSettings); }
void RemoteConfigSource::Receive(RemoteSettingArray<int32_t> settings) { Keep(std::move(settings), m_IntSettings); }
void RemoteConfigSource::Receive(RemoteSettingArray<int64_t> settings) { Keep(std::move(settings), m_LongSettings); }
void RemoteConfigSource::Receive(RemoteSettingArray<std::string> settings) {
    Keep(std::move(settings), m_StringSettings);
}
void RemoteConfigSource::ReceiveJson(SharedSettings<StringJsonRemoteSetting> settings) {
    Keep(std::move(settings), m_StringJsonSettings);
}
void RemoteConfigSource::ReceiveJson(SharedSettings<AssetJsonRemoteSetting> settings) {
    Keep(std::move(settings), m_AssetJsonSettings);
}
void RemoteConfigSource::ReceiveJson(SharedSettings<ComponentJsonRemoteSetting> settings) {
    Keep(std::move(settings), m_ComponentJsonSettings);
}

void RemoteConfigSource::FilterSettings() {
    Fill(m_BoolSettings);
    Fill(m_FloatSettings);
    Fill(m_IntSettings);
    FilterJsonSettings();
    Fill(m_LongSettings);
    Fill(m_StringSettings);
}

void RemoteConfigSource::FilterJsonSettings() {
    Fill(m_StringJsonSettings);
    Fill(m_AssetJsonSettings);
    Fill(m_ComponentJsonSettings);
}

bool RemoteConfigSource::GetBool(std::string_view /*key*/, bool defaultValue) const { return defaultValue; }
float RemoteConfigSource::GetFloat(std::string_view /*key*/, float defaultValue) const { return defaultValue; }
int32_t RemoteConfigSource::GetInt(std::string_view /*key*/, int32_t defaultValue) const { return defaultValue; }
int64_t RemoteConfigSource::GetLong(std::string_view /*key*/, int64_t defaultValue) const { return defaultValue; }
std::string RemoteConfigSource::GetString(std::string_view /*key*/, std::string_view defaultValue) const {
    return std::string(defaultValue);
}
std::string RemoteConfigSource::GetJson(std::string_view /*key*/, std::string_view defaultValue) const {
    return std::string(defaultValue);
}
std::string RemoteConfigSource::GetStringJson(std::string_view /*key*/, std::string_view defaultValue) const {
    return std::string(defaultValue);
}
DataAssetRef RemoteConfigSource::GetAssetJson(std::string_view /*key*/, DataAssetRef defaultValue) const {
    return defaultValue;
}
Engine::Ref<Engine::Component> RemoteConfigSource::GetComponentJson(std::string_view /*key*/,
                                                                    Engine::Ref<Engine::Component> defaultValue) const {
    return defaultValue;
}

void RemoteConfigSource::RegisterCompletedEvent(Engine::Callback<> callback) {
    if (!callback) return;
    // Subscribing is skipped for a callback already held, but the call below is not: after
    // completion, registering the same callback twice runs it twice, while Completed still holds
    // it once.
    if (!Exists(&Completed, callback)) Completed.Add(callback);
    if (m_IsFetchCompleted) callback();
}

bool RemoteConfigSource::Exists(const Engine::Event<>* event, const Engine::Callback<>& handler) {
    if (!event || !handler) return false;
    return event->Contains(handler);
}

}  // namespace Korvan::Essential
