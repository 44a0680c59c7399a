#pragma once
// SDL2_mixer, loaded when a sound device first opens rather than linked: the library and what it
// pulls in (its decoders and a MIDI synthesizer bringing glib, JACK and libsndfile, some thirty
// shared objects) cost every process a few milliseconds of dynamic linking and their relocated
// pages, while only a window with sound uses them. Screenshots, headless runs and tests never
// load it.
#include <SDL_mixer.h>

#include <string>

#include "platform/engine/SharedLibrary.h"

namespace Korvan::Audio {

class MixerLibrary {
public:
    // Loads the library and every function below; on failure `Loaded()` is false and `Error()` says why.
    MixerLibrary();

    bool Loaded() const { return m_Library.Loaded(); }
    const std::string& Error() const { return m_Library.Error(); }

    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;

private:
    Engine::SharedLibrary m_Library;
};

}  // namespace Korvan::Audio
