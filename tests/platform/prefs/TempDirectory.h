/*
 * Lets file tests run side by side without touching each other's files, and gives them helpers to
 * write, read and list whole files.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Korvan::Tests {

class TempDirectory {
public:
    TempDirectory() {
        // The process id separates test processes and the counter separates objects within one.
        static std::atomic<int> counter{0};
        m_Path = std::filesystem::temp_directory_path() /
                 ("korvan-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a killed run may have left this name behind.
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempDirectory() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    // Two owners of one path would remove it under each other.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written before
    // returning.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Entries of `dir` whose name starts with `prefix`, sorted.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace Korvan::Tests
