#pragma once
// `korvan samples`: the samples browser. A window with the list of samples on the left, the
// chosen sample's scene, its live controls (sliders, or their keys) and its readings; arrow keys
// or Page Up / Page Down go to the previous or next sample, Enter starts the sample again.
// `--list` prints the names, one a line. `korvan screenshot --sample NAME` renders one offscreen.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace Korvan::App {

// The size a sample window or screenshot takes unless told otherwise: landscape, room for the
// panel beside the scene.
inline constexpr const char* c_SampleSize = "1024x640";

struct SampleShotOptions {
    std::string sample;
    float at = 0;  // seconds after the sample was built
    std::filesystem::path out;
    int width = 1024, height = 640;
};

// Renders sample `options.sample` offscreen with its panel and saves one PNG. Exit code 0; 1 when
// nothing could be rendered or written; 2 for an unknown sample (the message lists the names).
int RunSampleScreenshot(const SampleShotOptions& options, std::ostream& out, std::ostream& err);

class SamplesCommand {
public:
    explicit SamplesCommand(CLI::App& cli);
    bool Chosen() const;
    int Run(std::ostream& out, std::ostream& err);

private:
    CLI::App* m_Command = nullptr;
    bool m_List = false;
    std::string m_First;
    std::string m_Size = c_SampleSize;
};

}  // namespace Korvan::App
