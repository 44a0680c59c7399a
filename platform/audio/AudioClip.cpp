/*
 * Builds mono clips, either from samples handed in or from a synthesis function kept until the
 * samples are first read. The generators check their arguments and fix the sample count up front,
 * so name, rate and length are known without any synthesis. data() runs the kept function under a
 * once flag and stores its result. The synthesised waveforms end with a fade to silence, and the
 * chime and the boom are then scaled to the requested peak.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Exception.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {
namespace {
void RequireRate(const std::string& name, int frequency) {
    if (frequency <= 0)
        throw ArgumentException("Audio clip \"" + name + "\" needs a positive sample rate, not " + std::to_string(frequency),
                                "frequency");
}

// The last 20 ms ramp to silence, so a clip never ends on a click.
void FadeTail(std::vector<float>& s, int frequency) {
    // At 44100 Hz this is 882 samples. The cap at the clip's size keeps the index below from
    // wrapping on a shorter clip; i = 0 is the last sample and becomes 0.
    const size_t fade = std::min(s.size(), static_cast<size_t>(0.02 * frequency));
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

void Normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    // An all-zero buffer stays silent; dividing by its top would fill it with NaN.
    if (top <= 0) return;
    const float k = peak / top;
    for (float& v : s) v *= k;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, std::vector<float> samples) {
    RequireRate(name, frequency);
    auto clip = std::make_shared<AudioClip>();
    clip->m_Name = std::move(name);
    clip->m_Frequency = frequency;
    // Counted before the move below empties the vector.
    clip->m_Samples = static_cast<int>(samples.size());
    clip->m_Data = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Generated(std::string name, int frequency, int samples,
                                                std::function<std::vector<float>()> generate) {
    auto clip = std::make_shared<AudioClip>();
    clip->m_Name = std::move(name);
    clip->m_Frequency = frequency;
    clip->m_Samples = samples;
    clip->m_Generate = std::move(generate);
    return clip;
}

const std::vector<float>& AudioClip::data() const {
    // Concurrent first readers wait here for one synthesis. If the generator throws, the flag
    // stays unset and the next reader tries again.
    std::call_once(m_Generated, [this] {
        if (!m_Generate) return;
        m_Data = m_Generate();
        m_Data.resize(static_cast<size_t>(m_Samples));  // the length told before is the length
        m_Generate = nullptr;
    });
    return m_Data;
}

std::shared_ptr<AudioClip> AudioClip::GeneratePop(int frequency) { return GeneratePitchedPop(1.0f, frequency); }

std::shared_ptr<AudioClip> AudioClip::GeneratePitchedPop(float pitchScale, int frequency) {
    // The negated comparison refuses NaN too.
    if (!(pitchScale > 0))
        throw ArgumentException("A pop needs a positive pitch scale, not " + std::to_string(pitchScale), "pitch");
    RequireRate("Pop", frequency);
    constexpr float seconds = 0.12f;
    const int n = static_cast<int>(seconds * static_cast<float>(frequency));
    return Generated(pitchScale == 1.0f ? "Pop" : "Pop x" + std::to_string(pitchScale), frequency, n, [pitchScale, frequency, n] {
        std::vector<float> s(static_cast<size_t>(n));
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frequency);
            const float pitch = pitchScale * (900.0f * std::exp(-t * 18.0f) + 180.0f);  // falls quickly
            const float attack = Mathf::Clamp01(t / 0.004f);                  // no click at the start
            const float envelope = attack * std::exp(-t * 32.0f);
            // The phase is summed step by step because the pitch changes: sin(2 * pi * pitch * t)
            // would bend the sweep away from the intended frequencies. At scale 1 the pitch falls
            // from 1080 Hz to about 284 Hz at 0.12 s.
            phase += 2.0 * Mathf::PI * pitch / frequency;
            s[static_cast<size_t>(i)] = 0.8f * envelope * static_cast<float>(std::sin(phase));
        }
        FadeTail(s, frequency);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioClip::GenerateChime(std::string name, const std::vector<float>& notes, float spacing,
                                                    float seconds, float peak, int frequency) {
    RequireRate(name, frequency);
    // A negative spacing would place the second note before index 0 of the buffer.
    if (notes.empty() || !(seconds > 0) || spacing < 0)
        throw ArgumentException("Chime \"" + name + "\" needs notes, a positive length and a spacing of 0 or more", "notes");
    const int n = static_cast<int>(seconds * static_cast<float>(frequency));
    // The notes are captured by value, since synthesis may run after the caller's vector is gone.
    return Generated(std::move(name), frequency, n, [notes, spacing, peak, frequency, n] {
        std::vector<float> s(static_cast<size_t>(n), 0.0f);
        for (size_t k = 0; k < notes.size(); ++k) {
            // With a spacing of 0.1 s at 44100 Hz the third note (k = 2) starts at sample 8820. A
            // note that would start past the end adds nothing.
            const int start = static_cast<int>(static_cast<float>(k) * spacing * static_cast<float>(frequency));
            for (int i = start; i < n; ++i) {
                const float t = static_cast<float>(i - start) / static_cast<float>(frequency);
                const float attack = Mathf::Clamp01(t / 0.003f);
                const float w = 2.0f * Mathf::PI * notes[k] * t;
                // The octave partial dies faster than the fundamental, as on a struck bar.
                const float tone = std::sin(w) * std::exp(-t * 7.0f) + 0.35f * std::sin(2.0f * w) * std::exp(-t * 14.0f);
                s[static_cast<size_t>(i)] += attack * tone;
            }
        }
        FadeTail(s, frequency);
        // Overlapping notes add up and may pass 1, so the level is set last, on the faded sum.
        Normalise(s, peak);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioClip::GenerateBoom(float seconds, float peak, int frequency) {
    RequireRate("Boom", frequency);
    if (!(seconds > 0)) throw ArgumentException("A boom needs a positive length, not " + std::to_string(seconds), "seconds");
    const int n = static_cast<int>(seconds * static_cast<float>(frequency));
    return Generated("Boom", frequency, n, [peak, frequency, n] {
        std::vector<float> s(static_cast<size_t>(n));
        uint32_t noise = 0x2545F491u;  // xorshift state: the same rumble every time
        double phase = 0;
        float low = 0;
        // Filter coefficient for a 300 Hz cutoff, about 0.042 at 44100 Hz; deriving it from the
        // rate keeps the rumble's tone alike at other rates.
        const float smoothing = 1.0f - std::exp(-2.0f * Mathf::PI * 300.0f / static_cast<float>(frequency));
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frequency);
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Maps the 32-bit state to -1..1: 2147483648 gives 0.
            const float white = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            low += smoothing * (white - low);  // one-pole low pass: a rumble, not a hiss
            const float pitch = 110.0f * std::exp(-t * 6.0f) + 38.0f;
            phase += 2.0 * Mathf::PI * pitch / frequency;
            const float attack = Mathf::Clamp01(t / 0.005f);
            const float thump = static_cast<float>(std::sin(phase)) * std::exp(-t * 5.0f);
            const float rumble = 2.5f * low * std::exp(-t * 7.0f);
            s[static_cast<size_t>(i)] = attack * (thump + rumble);
        }
        FadeTail(s, frequency);
        Normalise(s, peak);
        return s;
    });
}

// Reads through data(), so the first call on a generated clip synthesises it.
float AudioClip::Peak() const {
    float peak = 0;
    for (float v : data()) peak = std::max(peak, std::fabs(v));
    return peak;
}

}  // namespace Korvan::Engine
