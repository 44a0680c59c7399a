#pragma once
// Persistent key-value storage (ints, floats, strings). One SQLite file in the data directory,
// one atomic commit per write; or an in-memory database (tests, or when the data directory is
// unusable).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Korvan::Engine {

class Prefs {
public:
    // Opens (creating if needed) `<dataDir>/prefs.sqlite`. A file that cannot be opened or is
    // corrupt is reported with its path, renamed aside (never deleted) and a fresh one is made.
    // Returns false when only an in-memory store could be opened.
    static bool Open(const std::filesystem::path& file);
    // Journal and sync settings of the file store. The game ships WalNormal: a commit survives
    // a crash of the process; only a power loss or OS crash may lose the last commits, never
    // corrupt the file. The others exist so the benchmark can compare them.
    enum class SyncMode { WalNormal, WalFull, DeleteFull };
    static bool Open(const std::filesystem::path& file, SyncMode mode);
    // Reads `file` into an in-memory store, for a data directory that cannot be written: the game
    // plays with the saved values, and nothing it sets reaches the file. Open does the same by
    // itself, with one warning, when the file can be read but not written. False (with an error)
    // when the file cannot be read either; the store is then empty.
    static bool OpenReadOnly(const std::filesystem::path& file);
    static void OpenInMemory();
    static void Close();
    static bool IsPersistent();
    static std::filesystem::path Path();

    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes are committed as they happen; Save exists for callers that want to say so.
    static void Save();
};

}  // namespace Korvan::Engine
