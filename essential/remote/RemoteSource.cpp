/*
 * Refills a source's settings by pairing each typed array with a lambda that calls the matching
 * virtual look-up, so the derived class decides where the values come from.
 */
#include "essential/remote/RemoteSource.h"

namespace Korvan::Essential {

// Raises no event itself; announcing the new values is left to InvokeCompleted.
void RemoteSource::FilterSettings() {
    FillRemoteSettings(m_BoolElements, [&](std::string_view k, bool d) { return GetBool(k, d); });
    FillRemoteSettings(m_FloatElements, [&](std::string_view k, float d) { return GetFloat(k, d); });
    FillRemoteSettings(m_IntElements, [&](std::string_view k, int32_t d) { return GetInt(k, d); });
    FillRemoteSettings(m_LongElements, [&](std::string_view k, int64_t d) { return GetLong(k, d); });
    FillRemoteSettings(m_StringElements, [&](std::string_view k, std::string_view d) { return GetString(k, d); });
}

void RemoteSource::InvokeCompleted() {
    if (Completed.HasSubscribers()) Completed.Invoke();
}

}  // namespace Korvan::Essential
