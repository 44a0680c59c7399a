#pragma once
// A sound: mono PCM samples (floats in -1..1) at a sample rate. Shared as an asset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvan::Engine {

class AudioClip {
public:
    // Throws ArgumentException for a rate that is not positive.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, std::vector<float> samples);
    // A short generated "pop" (a falling sine chirp with a quick decay, about 0.12 s), so the
    // game needs no binary sound assets.
    static std::shared_ptr<AudioClip> GeneratePop(int frequency = 44100);

    const std::string& name() const { return m_Name; }
    int frequency() const { return m_Frequency; }
    int channels() const { return 1; }
    // Length in samples (per channel) and in seconds.
    int samples() const { return static_cast<int>(m_Data.size()); }
    float length() const { return static_cast<float>(m_Data.size()) / static_cast<float>(m_Frequency); }
    const std::vector<float>& data() const { return m_Data; }

private:
    std::string m_Name;
    int m_Frequency = 44100;
    std::vector<float> m_Data;
};

}  // namespace Korvan::Engine
