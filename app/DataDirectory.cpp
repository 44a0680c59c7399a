/*
 * Chooses where the player's files and the level files are, and prepares the first of these
 * places. The two default functions only pick a path and create nothing; PrepareDataDirectory
 * creates the directory, tests it and reports trouble through the flags and text of its result.
 */
#include "app/DataDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace Korvan::App {

std::filesystem::path DefaultDataDirectory() {
    // An empty variable counts as unset; used as it is, it would give a path relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "korvan";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/korvan";
    return std::filesystem::current_path() / ".korvan";
}

std::filesystem::path DefaultContentDirectory(const std::filesystem::path& builtFrom) {
    std::error_code ec;
    auto hasLevels = [&](const std::filesystem::path& dir) { return std::filesystem::is_directory(dir / "levels", ec); };
    if (hasLevels(builtFrom)) return builtFrom;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two levels up from the program: /usr/bin/korvan leads to /usr/share/korvan/content.
        std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "korvan" / "content";
        if (hasLevels(installed)) return installed;
    }
    return "content";
}

DataDirectory PrepareDataDirectory(const std::filesystem::path& requested) {
    DataDirectory d{requested, false, {}};
    std::error_code ec;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(requested, ec);
    if (ec) {
        d.problem = "cannot create the data directory " + requested.string() + ": " + ec.message();
        return d;
    }
    if (!std::filesystem::is_directory(requested, ec)) {
        d.problem = "the data directory " + requested.string() + " is not a directory";
        return d;
    }
    d.usable = true;
    // A read-only directory (or file system) still holds the player's progress: it is read,
    // and nothing is written.
    const std::filesystem::path probe = requested / ".korvan-write-probe";
    if (std::FILE* f = std::fopen(probe.c_str(), "wb")) {
        std::fclose(f);
        std::filesystem::remove(probe, ec);
    } else {
        // The directory stays usable although a problem is set, so callers must test the flags and
        // not the text.
        d.writable = false;
        d.problem = "the data directory " + requested.string() + " cannot be written (" + std::strerror(errno) + ")";
    }
    return d;
}

}  // namespace Korvan::App
