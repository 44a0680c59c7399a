#pragma once
// A source of remote values: the arrays of settings it fills and its completion event.
#include <cstdint>
#include <string>
#include <string_view>

#include "essential/remote/RemoteSetting.h"
#include "platform/engine/Event.h"

namespace Korvan::Essential {

class RemoteSource {
public:
    virtual ~RemoteSource() = default;

    const RemoteSettingArray<bool>& BoolElements() const { return m_BoolElements; }
    void SetBoolElements(RemoteSettingArray<bool> settings) { m_BoolElements = std::move(settings); }
    const RemoteSettingArray<float>& FloatElements() const { return m_FloatElements; }
    void SetFloatElements(RemoteSettingArray<float> settings) { m_FloatElements = std::move(settings); }
    const RemoteSettingArray<int32_t>& IntElements() const { return m_IntElements; }
    void SetIntElements(RemoteSettingArray<int32_t> settings) { m_IntElements = std::move(settings); }
    const RemoteSettingArray<int64_t>& LongElements() const { return m_LongElements; }
    void SetLongElements(RemoteSettingArray<int64_t> settings) { m_LongElements = std::move(settings); }
    const RemoteSettingArray<std::string>& StringElements() const { return m_StringElements; }
    void SetStringElements(RemoteSettingArray<std::string> settings) { m_StringElements = std::move(settings); }

    Engine::Event<> Completed;

    bool WasUpdatedFromServer() const { return m_WasUpdatedFromServer; }
    void SetWasUpdatedFromServer(bool value) { m_WasUpdatedFromServer = value; }

    // Fills the bool, float, int, long and string elements, in that order, with this source's
    // look-ups; absent arrays, null settings and blank keys are skipped.
    void FilterSettings();
    // Raises Completed if it has subscribers.
    void InvokeCompleted();

    virtual void RegisterEvent(Engine::Callback<> completed) = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
    virtual int64_t GetLong(std::string_view key, int64_t defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;

private:
    RemoteSettingArray<bool> m_BoolElements;
    RemoteSettingArray<float> m_FloatElements;
    RemoteSettingArray<int32_t> m_IntElements;
    RemoteSettingArray<int64_t> m_LongElements;
    RemoteSettingArray<std::string> m_StringElements;
    bool m_WasUpdatedFromServer = false;
};

}  // namespace Korvan::Essential
