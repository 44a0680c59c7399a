/*
 * Turns play, stop and enable calls into playback state and requests to the AudioSystem, which
 * advances the position and drives the mixer channel.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"

namespace Korvan::Engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_Clip) return;
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::Play() {
    if (!m_Clip) return;
    Audio::AudioSystem& audio = Audio::AudioSystem::Get();
    // Gives back the channel of the earlier run before StartOutput stores a new one.
    audio.StopOutput(*this);
    m_State.playing = true;
    m_State.position = 0;
    audio.Register(*this);
    audio.StartOutput(*this);
}

void AudioSource::Stop() {
    // The system is reached through the current world; without one, only the state is reset.
    if (m_State.channel >= 0 && World::HasCurrent()) Audio::AudioSystem::Get().StopOutput(*this);
    m_State.playing = false;
    m_State.position = 0;
}

int AudioSource::timeSamples() const {
    if (!m_Clip) return 0;
    const int s = static_cast<int>(std::lround(m_State.position * static_cast<float>(m_Clip->frequency())));
    // Rounding may land past the last sample, hence the cap.
    return s < m_Clip->samples() ? s : m_Clip->samples();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || m_Mute) return;
    Audio::AudioSystem::Get().PlayOneShot(clip, m_Volume * volumeScale);
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Korvan::Engine
