#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

#ifndef KORVAN_SDL_MIXER_LIBRARY
#define KORVAN_SDL_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace Korvan::Audio {

template <class F>
void MixerLibrary::Resolve(F& function, const char* name) {
    function = reinterpret_cast<F>(SDL_LoadFunction(m_Handle, name));
    if (!function && m_Error.empty()) m_Error = std::string(KORVAN_SDL_MIXER_LIBRARY " has no function ") + name;
}

MixerLibrary::MixerLibrary() {
    m_Handle = SDL_LoadObject(KORVAN_SDL_MIXER_LIBRARY);
    if (!m_Handle) {
        m_Error = std::string("SDL2_mixer did not load: ") + SDL_GetError();
        return;
    }
    Resolve(OpenAudioDevice, "Mix_OpenAudioDevice");
    Resolve(QuerySpec, "Mix_QuerySpec");
    Resolve(AllocateChannels, "Mix_AllocateChannels");
    Resolve(CloseAudio, "Mix_CloseAudio");
    Resolve(QuickLoad_RAW, "Mix_QuickLoad_RAW");
    Resolve(FreeChunk, "Mix_FreeChunk");
    Resolve(PlayChannelTimed, "Mix_PlayChannelTimed");
    Resolve(HaltChannel, "Mix_HaltChannel");
    Resolve(Volume, "Mix_Volume");
    Resolve(Pause, "Mix_Pause");
    Resolve(Resume, "Mix_Resume");
    m_Loaded = m_Error.empty();
}

}  // namespace Korvan::Audio
