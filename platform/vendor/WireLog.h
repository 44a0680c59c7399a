#pragma once
// The wire log: every call across the vendor wire and every callback, one JSON object per line
// with the keys "t" (game time), "thread" ("main" or "platform"), "dir" ("call" or "callback"),
// "name", "format" (where one applies) and "args". The simulated platform side writes it; secrets
// (the account record) never reach it. Thread-safe. The last entries stay in memory for tools.
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Korvan::Vendor {

// How a callback argument shows in a log: whether there is one, never what it is.
template <class P>
const char* DescribeCallback(const std::shared_ptr<P>& callback) {
    return callback ? "callback" : "null";
}

struct WireLogEntry {
    double t = 0;
    bool platformThread = false;
    bool callback = false;
    std::string name;
    std::string format;  // empty where none applies
    nlohmann::json args = nlohmann::json::object();
};

class WireLog {
public:
    static constexpr size_t c_KeptEntries = 64;

    // Starts writing to `file` (truncated); false with the reason when it cannot be opened.
    bool Open(const std::filesystem::path& file, std::string* reason = nullptr);
    void Write(WireLogEntry entry);
    // The last entries, oldest first.
    std::vector<WireLogEntry> Recent() const;
    static std::string Line(const WireLogEntry& entry);
    // How many entries of this name (and format, "" for none) were written.
    int Count(const std::string& format, const std::string& name) const;

private:
    mutable std::mutex m_Mutex;
    std::ofstream m_File;
    std::deque<WireLogEntry> m_Recent;
    std::map<std::string, int> m_Counts;  // "format/name"
};

}  // namespace Korvan::Vendor
