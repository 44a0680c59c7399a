#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/engine/Exception.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, std::vector<float> samples) {
    if (frequency <= 0)
        throw ArgumentException("Audio clip \"" + name + "\" needs a positive sample rate, not " + std::to_string(frequency),
                                "frequency");
    auto clip = std::make_shared<AudioClip>();
    clip->m_Name = std::move(name);
    clip->m_Frequency = frequency;
    clip->m_Data = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::GeneratePop(int frequency) {
    constexpr float seconds = 0.12f;
    const int n = static_cast<int>(seconds * static_cast<float>(frequency));
    std::vector<float> s(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frequency);
        const float pitch = 900.0f * std::exp(-t * 18.0f) + 180.0f;     // falls quickly
        const float attack = Mathf::Clamp01(t / 0.004f);                  // no click at the start
        const float envelope = attack * std::exp(-t * 32.0f);
        phase += 2.0 * Mathf::PI * pitch / frequency;
        s[static_cast<size_t>(i)] = 0.8f * envelope * static_cast<float>(std::sin(phase));
    }
    return Create("Pop", frequency, std::move(s));
}

}  // namespace Korvan::Engine
