/*
 * Turns each entry into one JSON line for an optional file, and also keeps a running count per
 * format and name and a short tail in memory. The count and the tail are kept whether or not a
 * file is open. One mutex covers all three, so the file and the tail have the same order.
 */
#include "platform/vendor/WireLog.h"

#include <cerrno>
#include <cstring>

namespace Korvan::Vendor {

bool WireLog::Open(const std::filesystem::path& file, std::string* reason) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_File.open(file, std::ios::out | std::ios::trunc);
    if (!m_File) {
        if (reason) *reason = file.string() + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// Takes no lock, so Write can call it while holding the mutex, which is not recursive.
std::string WireLog::Line(const WireLogEntry& e) {
    nlohmann::json j;
    j["t"] = e.t;
    j["thread"] = e.platformThread ? "platform" : "main";
    j["dir"] = e.callback ? "callback" : "call";
    j["name"] = e.name;
    if (!e.format.empty()) j["format"] = e.format;
    j["args"] = e.args;
    return j.dump();
}

void WireLog::Write(WireLogEntry entry) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Flushed per line: the log is what is left to read when a run ends badly.
    if (m_File.is_open()) m_File << Line(entry) << '\n' << std::flush;
    // Has to come before the move below, which takes the entry's strings. An entry without a
    // format is counted under "/name".
    ++m_Counts[entry.format + "/" + entry.name];
    m_Recent.push_back(std::move(entry));
    // The 65th entry drops the first from the tail; its count stays.
    if (m_Recent.size() > c_KeptEntries) m_Recent.pop_front();
}

int WireLog::Count(const std::string& format, const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Counts.find(format + "/" + name);
    return it == m_Counts.end() ? 0 : it->second;
}

std::vector<WireLogEntry> WireLog::Recent() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return {m_Recent.begin(), m_Recent.end()};
}

}  // namespace Korvan::Vendor
