#pragma once
// The remote-settings service: typed values by key from a JSON object file in the data directory
// (`<data dir>/remote-settings.json`, e.g. {"AdsInterstitialInterval": 45}), with the
// notifications of a fetch. Every look-up answers with the caller's default when the key is
// absent or its value has another type.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Korvan::Services {

class RemoteSettingsService {
public:
    // Answers of a fetch, in the manner of an HTTP server.
    static constexpr int c_ResponseOk = 200;          // a valid file was read
    static constexpr int c_ResponseMalformed = 400;   // the file is not a JSON object
    static constexpr int c_ResponseNotFound = 404;    // no file (or no file was named)
    static constexpr int c_ResponseUnreadable = 500;  // the file exists but cannot be read

    // Remembers `file` for later fetches and reads it if present, without notifications. A file
    // that is not a valid JSON object is reported once in the log (file, line, column and what
    // is wrong) and changes nothing; an absent file changes nothing either.
    static void Load(const std::filesystem::path& file);
    // Before-fetch listeners, (re)load of the file, settings-updated listeners, then completed
    // listeners with (a valid file was read, the values differ from before, response code).
    static void Fetch();

    static bool GetBool(std::string_view key, bool defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);  // JSON integers too
    static int32_t GetInt(std::string_view key, int32_t defaultValue);  // integers in range only
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static bool HasKey(std::string_view key);

    // Listeners are never removed; one added during a notification is called from the next one.
    // An exception escaping a listener is logged and the remaining listeners still run.
    static void AddBeforeFetchFromServerListener(std::function<void()> listener);
    static void AddSettingsUpdatedListener(std::function<void()> listener);
    using CompletedListener = std::function<void(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse)>;
    static void AddSettingsCompletedListener(CompletedListener listener);

    // Tests: replace the values with a JSON object text; false (and an error in the log) when
    // the text is not one, in which case nothing changes.
    static bool SetValuesForTests(std::string_view jsonText);
    // Tests: forget values, file and listeners.
    static void Reset();
};

}  // namespace Korvan::Services
