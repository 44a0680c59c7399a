/*
 * Advances the position of registered sources each frame and mirrors them on mixer channels when a
 * device is open. Starting a source converts its clip to the device's format, caches the result
 * and links both ways: the source stores its channel, the owner table stores the source. PreUpdate
 * then moves positions, ends finished sources and refreshes volumes. Device, clip cache and mute
 * flag sit in one static object behind a recursive lock, since methods holding it call others that
 * take it; the source list belongs to one world.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/MixerLibrary.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace Korvan::Audio {
namespace {
// Both the number of channels asked of the mixer and the size of the owner table, so a channel is
// checked against it before it indexes the table.
constexpr int c_Channels = 32;

// A clip converted to the device's format, kept while the clip lives.
struct Converted {
    std::weak_ptr<const Engine::AudioClip> clip;  // an entry outlived by its clip is dropped
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
};

struct Device {
    bool open = false;
    bool reported = false;  // the "no sound" reason has been logged
    bool muted = false;
    bool paused = false;
    // What the opened device reported, which may differ from what was asked; clips are converted
    // to these values.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    std::map<const Engine::AudioClip*, Converted> clips;
    const void* owner[c_Channels] = {};  // which source a channel plays for
    std::optional<MixerLibrary> mixer;   // loaded by the first OpenDevice; set whenever `open`

    // At exit the mixer thread must stop before the converted samples it reads are freed.
    ~Device() {
        if (!open) return;
        mixer->HaltChannel(-1);
        mixer->CloseAudio();
    }
};
// There is one sound device per process, shared by every world: each use takes its lock.
Device& D() {
    static Device d;
    return d;
}
std::recursive_mutex& DeviceLock() {
    static std::recursive_mutex lock;
    return lock;
}
using DeviceGuard = std::lock_guard<std::recursive_mutex>;

void ReportSilence(const std::string& why) {
    DeviceGuard guard(DeviceLock());
    if (D().reported) return;
    D().reported = true;
    Engine::Debug::Log("Audio: no sound device (" + why + "); sounds are timed but silent");
}

// Mix_FreeChunk halts the channels that still play it before its bytes go.
void DropStaleClips() {
    std::erase_if(D().clips, [](auto& kv) {
        if (!kv.second.clip.expired()) return false;
        D().mixer->FreeChunk(kv.second.chunk);
        return true;
    });
}

Mix_Chunk* ChunkOf(const std::shared_ptr<Engine::AudioClip>& clipRef) {
    DeviceGuard guard(DeviceLock());
    Device& d = D();
    const Engine::AudioClip& clip = *clipRef;
    auto it = d.clips.find(&clip);
    if (it != d.clips.end()) {
        if (it->second.clip.lock() == clipRef) return it->second.chunk;
        d.mixer->FreeChunk(it->second.chunk);  // a new clip at the address of a dead one
        d.clips.erase(it);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.frequency(), d.format, static_cast<Uint8>(d.channels), d.frequency) < 0)
        return nullptr;
    // The first read of a generated clip runs its synthesis here, with the device lock held.
    const size_t inBytes = clip.data().size() * sizeof(float);
    Converted c;
    c.clip = clipRef;
    // SDL converts in place, so the buffer must hold the largest intermediate stage, not just the
    // input. A 5292-sample clip is 21168 bytes of floats going in.
    c.bytes.resize(inBytes * static_cast<size_t>(cvt.len_mult) + 16);
    std::memcpy(c.bytes.data(), clip.data().data(), inBytes);
    cvt.buf = c.bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into these bytes without copying them, so the vector must not be resized
    // from here on.
    c.chunk = d.mixer->QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    if (!c.chunk) return nullptr;
    // Moving the entry into the map hands over the vector's heap buffer, so the chunk's pointer
    // stays valid.
    return d.clips.emplace(&clip, std::move(c)).first->second.chunk;
}

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. The clamp matters because a volume scale can
// exceed 1 and Mix_Volume takes a negative value as a query.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioSystem::~AudioSystem() {
    // The device outlives this world, so a looping source would otherwise play on after it.
    for (auto& ref : m_Sources)
        if (Engine::AudioSource* s = ref.Get()) StopOutput(*s);
}

AudioSystem& AudioSystem::Get() { return Engine::World::Current().System<AudioSystem>(); }

bool AudioSystem::OpenDevice() {
    DeviceGuard guard(DeviceLock());
    Device& d = D();
    if (d.open) return true;
    // Tested before the mixer is created, so a dummy run does not load the library.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string(driver) == "dummy") {
        ReportSilence("SDL_AUDIODRIVER=dummy");
        return false;
    }
    // A failed load is kept as well: later calls report failure without trying again.
    if (!d.mixer) d.mixer.emplace();
    if (!d.mixer->Loaded()) {
        ReportSilence(d.mixer->Error());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportSilence(std::string("SDL audio did not start: ") + SDL_GetError());
        return false;
    }
    // Only the frequency may come back changed, for instance as 48000; QuerySpec below fetches the
    // real values.
    if (d.mixer->OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        ReportSilence(std::string("the device did not open: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int channels = 0;
    d.mixer->QuerySpec(&d.frequency, &d.format, &channels);
    d.channels = channels;
    d.mixer->AllocateChannels(c_Channels);
    d.open = true;
    d.paused = false;
    std::fill(std::begin(d.owner), std::end(d.owner), nullptr);
    return true;
}

void AudioSystem::CloseDevice() {
    DeviceGuard guard(DeviceLock());
    Device& d = D();
    if (!d.open) return;
    // The order matters: channels fall silent, chunks are freed, and only then do the bytes they
    // point to go and the device close.
    d.mixer->HaltChannel(-1);
    for (auto& [clip, c] : d.clips) d.mixer->FreeChunk(c.chunk);  // quick-loaded: our bytes stay ours
    d.clips.clear();
    d.mixer->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
}

bool AudioSystem::DeviceOpen() {
    DeviceGuard guard(DeviceLock());
    return D().open;
}

void AudioSystem::SetMuted(bool muted) {
    DeviceGuard guard(DeviceLock());
    // Only sets the flag. Playing sources pick it up through ApplyVolume in the next PreUpdate.
    D().muted = muted;
}
bool AudioSystem::Muted() {
    DeviceGuard guard(DeviceLock());
    return D().muted;
}

void AudioSystem::Register(Engine::AudioSource& source) {
    // A source listed twice would advance by two steps per frame.
    for (const auto& s : m_Sources)
        if (s.Get() == &source) return;
    m_Sources.emplace_back(&source);
}

void AudioSystem::ApplyVolume(const Engine::AudioSource& s) const {
    DeviceGuard guard(DeviceLock());
    if (s.m_State.channel < 0) return;
    // A muted source keeps its channel at volume 0, so unmuting brings it back at the right place
    // in the clip.
    D().mixer->Volume(s.m_State.channel, D().muted || s.mute() ? 0 : MixVolume(s.volume()));
}

void AudioSystem::StartOutput(Engine::AudioSource& source) {
    DeviceGuard guard(DeviceLock());
    Device& d = D();
    if (!d.open || !source.clip()) return;
    Mix_Chunk* chunk = ChunkOf(source.clip());
    if (!chunk) return;
    // Any free channel, endless loops (-1) or a single pass (0), and no time limit.
    const int channel = d.mixer->PlayChannelTimed(-1, chunk, source.loop() ? -1 : 0, -1);
    if (channel < 0 || channel >= c_Channels) return;  // every channel busy: this one stays silent
    d.owner[channel] = &source;
    source.m_State.channel = channel;
    ApplyVolume(source);
}

void AudioSystem::StopOutput(Engine::AudioSource& source) {
    DeviceGuard guard(DeviceLock());
    Device& d = D();
    const int channel = source.m_State.channel;
    source.m_State.channel = -1;
    // The mixer may have given the channel to another sound since. If A once held channel 3 and B
    // now owns it, stopping A must not cut B off.
    if (!d.open || channel < 0 || d.owner[channel] != &source) return;
    d.owner[channel] = nullptr;
    d.mixer->HaltChannel(channel);
}

void AudioSystem::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
    DeviceGuard guard(DeviceLock());
    Device& d = D();
    // A one-shot is dropped while muted, because no later volume refresh would reach it.
    if (!d.open || d.muted || !clip) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    const int channel = d.mixer->PlayChannelTimed(-1, chunk, 0, -1);
    if (channel < 0 || channel >= c_Channels) return;
    // Clears the previous owner, so a source that held this channel earlier cannot halt the
    // one-shot.
    d.owner[channel] = nullptr;
    d.mixer->Volume(channel, MixVolume(volume));
}

void AudioSystem::PreUpdate() {
    DeviceGuard guard(DeviceLock());
    Device& d = D();
    const float dt = Engine::Time::deltaTime();
    if (d.open) {
        // Game time stands still at a time scale of 0 (the pause around a full-screen ad).
        const bool pause = Engine::Time::timeScale() == 0;
        // The mixer is called only when the pause state changes, not each frame.
        if (pause != d.paused) {
            pause ? d.mixer->Pause(-1) : d.mixer->Resume(-1);
            d.paused = pause;
        }
        DropStaleClips();
    }
    // Removes dead and stopped sources first, which lets the loop dereference the references
    // without a check.
    std::erase_if(m_Sources, [](const Engine::Ref<Engine::AudioSource>& s) { return !s || !s->isPlaying(); });
    for (const auto& ref : m_Sources) {
        Engine::AudioSource& s = *ref.Get();
        const auto& clip = s.clip();
        // An empty clip has length 0, and fmod by 0 below would turn the position into NaN.
        if (!clip || clip->samples() == 0) {
            s.Stop();
            continue;
        }
        s.m_State.position += dt;
        if (s.m_State.position >= clip->length()) {
            if (s.loop()) {
                // Keeps the overshoot so loops do not drift: 1.05 s into a 1 s clip becomes 0.05
                // s.
                s.m_State.position = std::fmod(s.m_State.position, clip->length());
            } else {
                // Played to the end: stopped, with the position at the clip's length.
                StopOutput(s);
                // Stop() is not used here because it would rewind the position to 0.
                s.m_State.playing = false;
                s.m_State.position = clip->length();
            }
        }
        // Repeated each frame, which is how changes to volume and mute reach a playing channel.
        ApplyVolume(s);
    }
}

int AudioSystem::PlayingCount() const {
    int n = 0;
    // A source stopped since the last PreUpdate is still listed, so its state is checked too.
    for (const auto& s : m_Sources) n += s && s->isPlaying() ? 1 : 0;
    return n;
}

}  // namespace Korvan::Audio
