/*
 * Runs many bot plays and turns them into a table, a CSV file and a chart. BalanceCommand binds
 * the options to its members; once the command line is parsed, Run checks the level range and
 * hands over to RunBalance, which builds the tasks, plays them, sums them up and writes the
 * results. A bad range returns 2, a failure during the work returns 1.
 */
#include "app/BalanceCommand.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include "app/BalanceChart.h"
#include "app/BalancePlay.h"
#include "app/BalanceSummary.h"
#include "app/CommandLine.h"
#include "content/Startup.h"
#include "platform/engine/Debug.h"

namespace Korvan::App {

bool ParseLevelRange(const std::string& text, int levelCount, int& first, int& last, std::ostream& err) {
    int a = 0, b = 0, used = 0;
    // %n stores how many characters were read, and it must equal the text's length: "3-7" reads 3
    // of 3 and passes, "3-7x" reads 3 of 4 and fails.
    const bool range = std::sscanf(text.c_str(), "%d-%d%n", &a, &b, &used) == 2 && used == static_cast<int>(text.size());
    const bool single = !range && std::sscanf(text.c_str(), "%d%n", &a, &used) == 1 && used == static_cast<int>(text.size());
    if (single) b = a;
    if (!(range || single) || a < 1 || b > levelCount || a > b) {
        err << "korvan balance: --levels must be A-B with 1 <= A <= B <= " << levelCount << ", not \"" << text << "\"\n";
        return false;
    }
    first = a;
    last = b;
    return true;
}

namespace {
void DrawProgress(std::ostream& err, size_t done, size_t total) {
    constexpr int c_Width = 40;
    const int filled = static_cast<int>(c_Width * done / total);
    err << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(c_Width - filled), '.') << "] "
        << done << '/' << total << " plays" << std::flush;
}
}  // namespace

int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Made before the plays, so an unusable directory is found before the long work; one that
    // already exists is no error.
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        err << "korvan balance: cannot create " << options.outDir.string() << ": " << ec.message() << '\n';
        return 1;
    }
    std::vector<PlayTask> tasks;
    // Each seed is derived from the report's seed, the level and the play's number, not from the
    // thread that runs it, so the job count leaves it unchanged.
    for (int level = options.firstLevel; level <= options.lastLevel; ++level)
        for (int i = 0; i < options.plays; ++i) tasks.push_back({level, PlaySeed(options.seed, level, i)});

    const auto start = std::chrono::steady_clock::now();
    std::vector<PlayRecord> records;
    try {
        records = PlayAll(tasks, options.jobs, options.contentDir, [&](size_t done) {
            if (options.progress) DrawProgress(err, done, tasks.size());
        });
    } catch (const std::exception& e) {
        // Returns to the line start and clears the bar, so the message does not run into it.
        if (options.progress) err << "\r\033[K";
        err << "korvan balance: a play failed: " << e.what() << '\n';
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (options.progress) err << "\r\033[K";

    const std::vector<LevelBalance> levels = SummariseLevels(records);
    const std::filesystem::path csv = options.outDir / "balance.csv", png = options.outDir / "balance.png";
    {
        std::ofstream file(csv);
        WriteBalanceCsv(file, levels);
        // Flushing brings buffered write errors to light here; a file that failed to open is
        // caught by the same test.
        if (!file.flush()) {
            err << "korvan balance: cannot write " << csv.string() << '\n';
            return 1;
        }
    }
    if (std::string why = DrawBalanceChart(levels, png, options.plays); !why.empty()) {
        err << "korvan balance: " << why << '\n';
        return 1;
    }
    out << FormatBalanceTable(levels);
    char line[200];
    // Jobs beyond the number of plays would have no work: 16 jobs for 10 plays are reported as 10.
    const int jobs = static_cast<int>(std::min<size_t>(static_cast<size_t>(options.jobs), tasks.size()));
    std::snprintf(line, sizeof line, "%zu plays in %.2f s on %d jobs: %.0f plays/s\n", records.size(), seconds, jobs,
                  static_cast<double>(records.size()) / seconds);
    out << line << "wrote " << csv.string() << " and " << png.string() << '\n';
    return 0;
}

// The options refer to this object's members, so it has to stay in place until parsing is done.
BalanceCommand::BalanceCommand(CLI::App& cli, const std::string& contentDir) : m_ContentDir(contentDir) {
    // hardware_concurrency may return 0, hence the floor of 1. It is set before add_option so that
    // the help shows it as the default.
    m_Options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    m_Command = cli.add_subcommand("balance", "Let the bot play each level many times and report how hard the levels are");
    m_Command->add_option("--plays", m_Options.plays, "Plays per level")->check(WholeNumber(1))->capture_default_str();
    m_Command->add_option("--levels", m_Levels, "Levels A-B")->capture_default_str();
    m_Command->add_option("--jobs", m_Options.jobs, "Worlds played at once, one per thread")->check(CLI::Range(1, 1024))->capture_default_str();
    m_Command->add_option("--seed", m_Options.seed, "Seed of the report (same seed and plays, same numbers)")->capture_default_str();
    m_Command->add_option("--content-dir", m_ContentDir, "Directory of the level files")->capture_default_str();
    m_Command->add_option("--out", m_OutDir, "Directory for balance.csv and balance.png")->required();
}

bool BalanceCommand::Chosen() const { return m_Command->parsed(); }

int BalanceCommand::Run(std::ostream& out, std::ostream& err) {
    if (!ParseLevelRange(m_Levels, Content::c_LevelCount, m_Options.firstLevel, m_Options.lastLevel, err)) return 2;
    m_Options.contentDir = m_ContentDir;
    m_Options.outDir = m_OutDir;
    // No bar is drawn when stderr is redirected, so its control characters stay out of a log file.
    m_Options.progress = isatty(STDERR_FILENO);
    Engine::Debug::SetEchoToStderr(true);
    Engine::Debug::SetEchoMinimum(Engine::LogType::Error);
    return RunBalance(m_Options, out, err);
}

}  // namespace Korvan::App
