/*
 * Opens the SDL2_mixer shared library at run time and fills one typed function pointer for each
 * mixer call the audio system makes.
 */
#include "platform/audio/MixerLibrary.h"

namespace Korvan::Audio {

MixerLibrary::MixerLibrary() : m_Library("SDL2_mixer", KORVAN_SDL_MIXER_LIBRARY) {
    // Each string must name the C function whose declaration types the member; a mismatched pair
    // would be called with the wrong signature.
    m_Library.Resolve(OpenAudioDevice, "Mix_OpenAudioDevice");
    m_Library.Resolve(QuerySpec, "Mix_QuerySpec");
    m_Library.Resolve(AllocateChannels, "Mix_AllocateChannels");
    m_Library.Resolve(CloseAudio, "Mix_CloseAudio");
    m_Library.Resolve(QuickLoad_RAW, "Mix_QuickLoad_RAW");
    m_Library.Resolve(FreeChunk, "Mix_FreeChunk");
    m_Library.Resolve(PlayChannelTimed, "Mix_PlayChannelTimed");
    m_Library.Resolve(HaltChannel, "Mix_HaltChannel");
    m_Library.Resolve(Volume, "Mix_Volume");
    m_Library.Resolve(Pause, "Mix_Pause");
    m_Library.Resolve(Resume, "Mix_Resume");
}

}  // namespace Korvan::Audio
