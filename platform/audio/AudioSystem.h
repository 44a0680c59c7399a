#pragma once
// Times every playing AudioSource of the world (each frame, by scaled game time) and, when a
// sound device is open, plays them through SDL2_mixer. No device is not an error: without
// OpenDevice() (headless runs), with SDL_AUDIODRIVER=dummy, or when the device does not open,
// sources keep their timing and are silent; the reason is logged once at info level.
//
// The device and the global mute (the game's sound on/off) are process-wide.
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/audio/AudioSource.h"

namespace Korvan::Audio {

class AudioSystem : public Engine::WorldSystem {
public:
    ~AudioSystem() override;

    // The audio system of the current world (created on first use).
    static AudioSystem& Get();

    // Opens the default sound device; true when sound will be heard. Safe to call again.
    static bool OpenDevice();
    static void CloseDevice();
    static bool DeviceOpen();
    // Sound on/off for everything, including sources already playing.
    static void SetMuted(bool muted);
    static bool Muted();

    void Register(Engine::AudioSource& source);
    // Starts, stops and fires a one-shot on the mixer (AudioSource calls these).
    void StartOutput(Engine::AudioSource& source);
    void StopOutput(Engine::AudioSource& source);
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume);

    void PreUpdate() override;
    int PlayingCount() const;

private:
    void ApplyVolume(const Engine::AudioSource& source) const;
    std::vector<Engine::Ref<Engine::AudioSource>> m_Sources;
};

}  // namespace Korvan::Audio
