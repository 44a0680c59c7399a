#pragma once
// A tunable value: a key, a compiled-in default and the remote value that readers use. The
// remote value starts as the default and changes only when a source fills it.
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "essential/remote/DataAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Korvan::Essential {

template <class T>
concept RemoteSettingValue =
    std::same_as<T, bool> || std::same_as<T, int32_t> || std::same_as<T, int64_t> || std::same_as<T, float> ||
    std::same_as<T, std::string> || std::same_as<T, DataAssetRef> || std::same_as<T, Engine::Ref<Engine::Component>>;

template <RemoteSettingValue T>
class RemoteSetting {
public:
    RemoteSetting(std::string key, T defaultSetting)
        : m_Key(std::move(key)), m_Default(std::move(defaultSetting)), m_Remote(m_Default) {}

    const std::string& Key() const { return m_Key; }
    void SetKey(std::string key) { m_Key = std::move(key); }
    const T& Default() const { return m_Default; }
    void SetDefault(T value) { m_Default = std::move(value); }
    const T& Remote() const { return m_Remote; }
    void SetRemote(T value) { m_Remote = std::move(value); }

private:
    std::string m_Key;
    T m_Default;
    T m_Remote;
};

// The settings a source fills: each element may be null, and the whole array may be absent.
template <class Setting>
using SharedSettings = std::optional<std::vector<std::shared_ptr<Setting>>>;
template <class T>
using RemoteSettingArray = SharedSettings<RemoteSetting<T>>;

// Keys that are empty or only white space name nothing in a service.
inline bool IsBlankRemoteKey(std::string_view key) {
    return key.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

// Remote = lookup(Key, Default), unless the setting is null or its key is blank.
template <class Setting, class Lookup>
void FillRemoteSetting(Setting* setting, Lookup&& lookup) {
    if (!setting || IsBlankRemoteKey(setting->Key())) return;
    setting->SetRemote(lookup(setting->Key(), setting->Default()));
}

template <class Setting, class Lookup>
void FillRemoteSettings(const SharedSettings<Setting>& settings, Lookup&& lookup) {
    if (!settings) return;
    for (const std::shared_ptr<Setting>& s : *settings) FillRemoteSetting(s.get(), lookup);
}

}  // namespace Korvan::Essential
