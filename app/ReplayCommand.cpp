/*
 * Declares the replay subcommand and, once the command line is parsed, passes its values to the
 * headless or the window runner, whose result becomes the exit code.
 */
#include "app/ReplayCommand.h"

#include <CLI/CLI.hpp>

#include "app/ReplayRun.h"
#include "app/WindowRunner.h"
#include "platform/engine/Debug.h"

namespace Korvan::App {

ReplayCommand::ReplayCommand(CLI::App& cli, const std::string& contentDir) : m_ContentDir(contentDir) {
    m_Command = cli.add_subcommand("replay", "Play a recorded run again and check it reproduces (exit 1 when it does not)");
    // CLI11 keeps references to these members and fills them while parsing, so the object must
    // stay in place until then.
    m_Command->add_option("file", m_File, "Replay file written by `korvan play --record`")->required();
    m_Command->add_flag("--headless", m_Headless, "Without a window");
    // The help shows the member's present value as the default, so it is set from contentDir
    // beforehand.
    m_Command->add_option("--content-dir", m_ContentDir, "Directory of the level files")->capture_default_str();
}

bool ReplayCommand::Chosen() const { return m_Command->parsed(); }

int ReplayCommand::Run(std::ostream& out, std::ostream& err) {
    Engine::Debug::SetEchoToStderr(true);
    Engine::Debug::SetEchoMinimum(Engine::LogType::Warning);
    const Content::ContentOptions content{m_ContentDir};
    return m_Headless ? RunReplayHeadless(m_File, content, out, err) : RunReplayWindow(m_File, content, out, err);
}

}  // namespace Korvan::App
