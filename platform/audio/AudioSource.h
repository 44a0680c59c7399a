#pragma once
// Plays an AudioClip. Playback is timed in game time by the AudioSystem whether or not a sound
// device is open: after Play() the source is playing for the clip's length (scaled time; a
// time scale of 0 holds it), a looping one until stopped. A clip that has played to its end
// reports its full length in timeSamples(); Stop() rewinds to 0.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace Korvan::Audio {
class AudioSystem;
}

namespace Korvan::Engine {

class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_Volume; }
    void SetVolume(float v) { m_Volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool mute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    // Plays when the component becomes enabled (default true).
    bool playOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool b) { m_PlayOnAwake = b; }

    // From the start (a playing source restarts). Nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const { return m_State.playing; }
    // Playback position in seconds and in samples of the clip.
    float time() const { return m_State.position; }
    int timeSamples() const;
    // Plays `clip` once on top, at volume x volumeScale; it does not change this source's clip,
    // position or isPlaying.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Korvan::Audio::AudioSystem;
    // Playback belongs to this source only: a copy (a clone) starts stopped.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        bool playing = false;
        float position = 0;  // seconds
        int channel = -1;    // mixer channel, -1 when silent
    };

    std::shared_ptr<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_PlayOnAwake = true;
    State m_State;
};

}  // namespace Korvan::Engine
