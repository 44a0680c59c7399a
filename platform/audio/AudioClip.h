#pragma once
// A sound: mono PCM samples (floats in -1..1) at a sample rate. Shared as an asset. A generated
// clip computes its samples when they are first read (only an open sound device reads them), so
// headless runs and screenshots, which only time sounds, never build them.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // The pop with its pitch scaled by `pitch` (1 = GeneratePop); same length and peak.
    static std::shared_ptr<AudioClip> GeneratePitchedPop(float pitch, int frequency = 44100);
    // A bell-like chime: the notes (Hz) struck one after another `spacing` seconds apart, each
    // a sine with a soft octave partial and an exponential decay; `seconds` long in all. The
    // peak is normalised to `peak`.
    static std::shared_ptr<AudioClip> GenerateChime(std::string name, const std::vector<float>& notes, float spacing,
                                                    float seconds, float peak, int frequency = 44100);
    // An explosion: a falling low thump under a burst of low-passed noise (a fixed noise
    // sequence, so every run sounds the same and no random generator is drawn from),
    // `seconds` long, normalised to `peak`.
    static std::shared_ptr<AudioClip> GenerateBoom(float seconds, float peak, int frequency = 44100);

    // The largest absolute sample.
    float Peak() const;

    const std::string& name() const { return m_Name; }
    int frequency() const { return m_Frequency; }
    int channels() const { return 1; }
    // Length in samples (per channel) and in seconds.
    int samples() const { return m_Samples; }
    float length() const { return static_cast<float>(m_Samples) / static_cast<float>(m_Frequency); }
    // The samples (generated on the first call; safe from any thread).
    const std::vector<float>& data() const;

private:
    // A clip of `samples` samples that `generate` makes when they are first read.
    static std::shared_ptr<AudioClip> Generated(std::string name, int frequency, int samples,
                                                std::function<std::vector<float>()> generate);

    std::string m_Name;
    int m_Frequency = 44100;
    int m_Samples = 0;
    mutable std::once_flag m_Generated;
    mutable std::function<std::vector<float>()> m_Generate;  // dropped once it has run
    mutable std::vector<float> m_Data;
};

}  // namespace Korvan::Engine
