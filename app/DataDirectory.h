#pragma once
// The directory of the player's files: prefs, analytics queue, remote settings.
#include <filesystem>
#include <optional>
#include <string>

namespace Korvan::App {

// $XDG_DATA_HOME/korvan, else ~/.local/share/korvan.
std::filesystem::path DefaultDataDirectory();

struct DataDirectory {
    std::filesystem::path path;
    bool usable = false;  // exists (or was created) and is a directory
    std::string problem;  // why not, naming the path
    bool writable = true;  // when usable: a file can be made in it (else its files are only read)
};

// Creates the directory when missing, and tries whether a file can be made in it.
DataDirectory PrepareDataDirectory(const std::filesystem::path& requested);

// Where the level files are: the source tree the program was built from, else an installed
// share/korvan/content beside the executable, else ./content.
std::filesystem::path DefaultContentDirectory(const std::filesystem::path& builtFrom);

}  // namespace Korvan::App
