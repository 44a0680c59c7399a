#pragma once
// `korvan replay F [--headless]`: plays a recorded run again and checks that it comes out the same.
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace Korvan::App {

class ReplayCommand {
public:
    ReplayCommand(CLI::App& cli, const std::string& contentDir);
    bool Chosen() const;
    int Run(std::ostream& out, std::ostream& err);

private:
    CLI::App* m_Command = nullptr;
    std::string m_File, m_ContentDir;
    bool m_Headless = false;
};

}  // namespace Korvan::App
