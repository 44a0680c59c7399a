/*
 * Keeps one JSON object per world and answers typed look-ups from it. Load and Fetch both read the
 * remembered file through the same path: check the file, parse the text, and replace the values
 * only when the result is an object, so a failed read leaves the earlier values in force. Fetch
 * wraps that read in notifications, while Load and the test setter change the values silently. The
 * typed getters go through one key search and check the JSON type before converting.
 */
#include "platform/services/RemoteSettingsService.h"
#include "platform/engine/World.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/engine/Debug.h"

namespace Korvan::Services {
namespace {

using Engine::Debug;
using nlohmann::json;

struct RemoteSettingsState {
    json values = json::object();
    std::filesystem::path file;
    std::vector<std::function<void()>> beforeFetch;
    std::vector<std::function<void()>> updated;
    std::vector<RemoteSettingsService::CompletedListener> completed;
};

// Per world: two games in one process keep apart.
RemoteSettingsState& Remote() { return Engine::World::Current().Context<RemoteSettingsState>(); }

// Line and column (both from 1) of the byte at `offset`.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, offset - lineStart + 1};
}

// The reason of a parse error without the library's prefix and position.
std::string Reason(const json::parse_error& error) {
    const std::string what = error.what();
    const size_t column = what.find("column ");
    const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Parses a JSON object; on failure logs one error naming `source` and returns nothing.
std::optional<json> ParseObject(std::string_view text, const std::string& source) {
    // parse_error derives from json::exception, so its handler has to come first or the line and
    // column would be lost.
    try {
        json parsed = json::parse(text.begin(), text.end());
        // Valid JSON such as [1] parses but has no keys to look up, so it is refused here and the
        // values stay an object.
        if (!parsed.is_object()) {
            Debug::LogError("remote settings: " + source + ":1:1: expected a JSON object, found " +
                            std::string(parsed.type_name()) + "; keeping the current values");
            return std::nullopt;
        }
        return parsed;
    } catch (const json::parse_error& error) {
        // `byte` counts the characters read, the offending one included.
        const auto [line, column] = LineAndColumn(text, error.byte > 0 ? error.byte - 1 : 0);
        Debug::LogError("remote settings: " + source + ":" + std::to_string(line) + ":" + std::to_string(column) +
                        ": invalid JSON: " + Reason(error) + "; keeping the current values");
        return std::nullopt;
    } catch (const json::exception& error) {
        // Valid syntax the parser still cannot hold, such as a number out of range.
        Debug::LogError("remote settings: " + source + ": cannot be read: " + error.what() + "; keeping the current values");
        return std::nullopt;
    }
}

// Reads the remembered file into the values; returns the response code.
int ReadFile() {
    RemoteSettingsState& s = Remote();
    if (s.file.empty()) return RemoteSettingsService::c_ResponseNotFound;
    std::error_code ec;
    const auto status = std::filesystem::status(s.file, ec);
    // The error_code overload does not throw; a missing file simply has a status that does not
    // exist.
    if (!std::filesystem::exists(status)) return RemoteSettingsService::c_ResponseNotFound;
    std::ifstream in(s.file, std::ios::binary);
    std::string text;
    // A directory can exist and on some systems even be opened as a stream, so only a regular file
    // is read; anything else ends as unreadable below. An empty regular file goes on to the parser
    // and ends as malformed.
    if (std::filesystem::is_regular_file(status) && in) text.assign(std::istreambuf_iterator<char>(in), {});
    if (!std::filesystem::is_regular_file(status) || !in.is_open() || in.bad()) {
        Debug::LogError("remote settings: cannot read '" + s.file.string() + "'; keeping the current values");
        return RemoteSettingsService::c_ResponseUnreadable;
    }
    auto parsed = ParseObject(text, s.file.string());
    if (!parsed) return RemoteSettingsService::c_ResponseMalformed;
    s.values = std::move(*parsed);
    return RemoteSettingsService::c_ResponseOk;
}

// The pointer leads into the current values and is valid only until they are replaced, so callers
// copy the result out at once.
const json* Find(std::string_view key) {
    const json& values = Remote().values;
    const auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

// Arguments are passed by value to each listener in the order of registration. The copy of the
// list also keeps the loop valid when a listener registers another one and the original vector
// reallocates.
template <typename Listener, typename... Args>
void Notify(const std::vector<Listener>& listeners, const char* what, Args... args) {
    const std::vector<Listener> snapshot = listeners;  // additions count from the next notification
    for (const Listener& listener : snapshot) {
        try {
            if (listener) listener(args...);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("remote settings: a ") + what + " listener failed: " +
                            Engine::DescribeException(e));
        }
    }
}

}  // namespace

void RemoteSettingsService::Load(const std::filesystem::path& file) {
    Remote().file = file;
    // The response code is dropped: the path stays remembered even if the file is absent, so a
    // later Fetch can pick it up.
    ReadFile();
}

void RemoteSettingsService::Fetch() {
    RemoteSettingsState& s = Remote();
    Notify(s.beforeFetch, "before-fetch");
    // Copied after the before-fetch listeners, so values they replace do not count as a change
    // made by this fetch.
    const json before = s.values;
    const int response = ReadFile();
    // Runs after a failed read too; only the completed listeners are told the outcome.
    Notify(s.updated, "settings-updated");
    Notify(s.completed, "settings-completed", response == c_ResponseOk, s.values != before, response);
}

bool RemoteSettingsService::GetBool(std::string_view key, bool defaultValue) {
    const json* v = Find(key);
    // No conversion: 1 or "true" gives the default.
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

float RemoteSettingsService::GetFloat(std::string_view key, float defaultValue) {
    const json* v = Find(key);
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

int32_t RemoteSettingsService::GetInt(std::string_view key, int32_t defaultValue) {
    // The default survives the trip through the wider type unchanged, since it is in range. A
    // stored 3000000000 fits 64 bits but exceeds 2147483647, so it gives the default instead of
    // wrapping.
    const int64_t wide = GetLong(key, int64_t{defaultValue});
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return defaultValue;
    return static_cast<int32_t>(wide);
}

int64_t RemoteSettingsService::GetLong(std::string_view key, int64_t defaultValue) {
    const json* v = Find(key);
    if (!v) return defaultValue;
    // The parser stores non-negative integers as unsigned, so this branch handles ordinary values
    // such as 45. 9223372036854775808 is one above the signed maximum and gives the default rather
    // than a negative number.
    if (v->is_number_unsigned())
        return v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? v->get<int64_t>()
                                                                                                 : defaultValue;
    // Negative integers end here; a number written with a fraction, such as 45.0, is a float and
    // gives the default.
    return v->is_number_integer() ? v->get<int64_t>() : defaultValue;
}

std::string RemoteSettingsService::GetString(std::string_view key, std::string_view defaultValue) {
    const json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

// A key whose value is null is present here, though every typed getter answers it with the
// default.
bool RemoteSettingsService::HasKey(std::string_view key) { return Find(key) != nullptr; }

void RemoteSettingsService::AddBeforeFetchFromServerListener(std::function<void()> listener) {
    Remote().beforeFetch.push_back(std::move(listener));
}

void RemoteSettingsService::AddSettingsUpdatedListener(std::function<void()> listener) {
    Remote().updated.push_back(std::move(listener));
}

void RemoteSettingsService::AddSettingsCompletedListener(CompletedListener listener) {
    Remote().completed.push_back(std::move(listener));
}

// Uses the same parser as the file but leaves the remembered path alone, so a later Fetch can
// overwrite these values.
bool RemoteSettingsService::SetValuesForTests(std::string_view jsonText) {
    auto parsed = ParseObject(jsonText, "test values");
    if (!parsed) return false;
    Remote().values = std::move(*parsed);
    return true;
}

void RemoteSettingsService::Reset() { Remote() = RemoteSettingsState{}; }

}  // namespace Korvan::Services
