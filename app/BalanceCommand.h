#pragma once
// `korvan balance`: the bot plays each level many times, in several worlds at once, and the
// outcome is written as a CSV table and a chart, with a summary on standard output.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace Korvan::App {

struct BalanceOptions {
    int plays = 200;  // per level
    int firstLevel = 1, lastLevel = 20;
    int jobs = 1;     // worlds played at once, one per thread
    uint32_t seed = 1;
    std::filesystem::path contentDir;
    std::filesystem::path outDir;
    bool progress = false;  // a progress bar on `err`
};

// Parses "A-B" (or "A") into a level range within 1..`levelCount`; false with a message on `err`.
bool ParseLevelRange(const std::string& text, int levelCount, int& first, int& last, std::ostream& err);

// Exit code: 0, 1 when a play failed or a file could not be written.
int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err);

// The subcommand on the command line: its options, and the run when it was chosen.
class BalanceCommand {
public:
    BalanceCommand(CLI::App& cli, const std::string& contentDir);
    bool Chosen() const;
    int Run(std::ostream& out, std::ostream& err);

private:
    CLI::App* m_Command = nullptr;
    BalanceOptions m_Options;
    std::string m_Levels = "1-20";
    std::string m_ContentDir, m_OutDir;
};

}  // namespace Korvan::App
