// Audio sources timed in game time, the generated pop, and the device: the dummy driver is
// silent without error; SDL's "disk" driver records what the mixer really plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;
using Audio::AudioSystem;

// Drives audio sources through simulated game time and checks their state, then the samples of
// generated clips, and finally the output device. Most source tests need no device, because
// playback position follows game time. The device is static state shared by the whole process, so
// the teardown closes it after each test. The recording test is the exception in timing: it waits
// in real time while SDL writes the mixed sound to a file, and then reads that file back.
class AudioTest : public TestWorld {
protected:
    void TearDown() override {
        TestWorld::TearDown();
        AudioSystem::CloseDevice();
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool playOnAwake = false, bool loop = false) {
        Entity* e = Entity::Create("Speaker");
        // The entity stays inactive while the source is set up. Added to an active entity, the
        // source could wake before its clip and its play-on-awake flag are set; activating it last
        // lets it wake with the full setup.
        e->SetActive(false);
        auto* s = e->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->SetPlayOnAwake(playOnAwake);
        s->SetLoop(loop);
        e->SetActive(true);
        return s;
    }
    // A clip of exactly `seconds` at 1000 Hz, so times and samples are easy to read.
    static std::shared_ptr<AudioClip> Tone(float seconds) {
        // The sample count is cut to a whole number: 0.5 s gives 500 samples, each at the constant
        // level 0.5.
        return AudioClip::Create("Tone", 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f));
    }
};

TEST_F(AudioTest, APlayedClipIsPlayingForItsLengthInGameTimeThenRestsAtItsEnd) {
    AudioSource* s = Source(Tone(0.5f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.45f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.45f, 0.02f);
    // 0.45 s + 0.1 s passes the clip's 0.5 s, so the source stops by itself.
    Seconds(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 500);  // what an end-of-clip watcher waits for
    s->Play();
    EXPECT_EQ(s->timeSamples(), 0);
    Seconds(0.2f);
    // Stop rewinds to sample 0, unlike reaching the end, which leaves the position at 500.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioTest, ALoopKeepsPlayingAndWrapsItsPosition) {
    AudioSource* s = Source(Tone(0.5f), false, true);
    s->Play();
    Seconds(1.2f);
    EXPECT_TRUE(s->isPlaying());
    // 1.2 s is two full rounds of 0.5 s plus 0.2 s.
    EXPECT_NEAR(s->time(), 0.2f, 0.03f);
}

TEST_F(AudioTest, PlayOnAwakeDisablingAndAMissingClip) {
    AudioSource* awake = Source(Tone(1), true);
    EXPECT_TRUE(awake->isPlaying());
    // Disabling the component alone stops playback; the entity stays active.
    awake->SetEnabled(false);
    EXPECT_FALSE(awake->isPlaying());

    // Without a clip, both play-on-awake and an explicit Play leave the source stopped at sample
    // 0.
    AudioSource* empty = Source(nullptr, true);
    EXPECT_FALSE(empty->isPlaying());
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(empty->timeSamples(), 0);
}

TEST_F(AudioTest, TimeScaleZeroHoldsPlayback) {
    AudioSource* s = Source(Tone(0.5f));
    s->Play();
    Seconds(0.1f);
    Time::SetTimeScale(0);
    // If this held time counted, the 0.5 s clip would be over by the next check. Only 0.1 s has
    // been played, and the later 0.45 s brings it to 0.55 s, past the end.
    Seconds(2);
    EXPECT_TRUE(s->isPlaying());
    Time::SetTimeScale(1);
    Seconds(0.45f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AClonedSourceKeepsItsSettingsButStartsStopped) {
    AudioSource* s = Source(Tone(1));
    s->SetVolume(0.3f);
    s->SetMute(true);
    s->Play();
    // Moves the original on before it is cloned, so that a copied playback position would show in
    // the clone.
    Frames(2);
    auto* copy = World().Instantiate(s->GetEntity())->GetComponent<AudioSource>();
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->timeSamples(), 0);
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    EXPECT_TRUE(copy->mute());
    // Both sources refer to the same clip.
    EXPECT_EQ(copy->clip(), s->clip());
}

TEST_F(AudioTest, GeneratedPopIsShortAndStartsAndEndsQuietly) {
    const auto pop = AudioClip::GeneratePop(44100);
    EXPECT_NEAR(pop->length(), 0.12f, 0.01f);
    EXPECT_EQ(pop->frequency(), 44100);
    const auto& d = pop->data();
    float peak = 0;
    for (float v : d) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
    // A pop that began or ended far from zero would be heard as a click.
    EXPECT_LT(std::fabs(d.front()), 0.01f);
    EXPECT_LT(std::fabs(d.back()), 0.05f);
    EXPECT_THROW(AudioClip::Create("Bad", 0, {}), ArgumentException);
}

// Sign changes per second: the pitch a listener hears, roughly.
float Crossings(const AudioClip& clip, float seconds) {
    const auto& d = clip.data();
    const size_t n = std::min(d.size(), static_cast<size_t>(seconds * static_cast<float>(clip.frequency())));
    int changes = 0;
    // Zero counts as positive here, so a wave that touches zero without going below it adds no
    // change. A sine has two changes per cycle: 440 Hz gives about 880 per second.
    for (size_t i = 1; i < n; ++i) changes += (d[i - 1] < 0) != (d[i] < 0);
    // Divides by the time asked for, not by the samples read, so the window must fit within the
    // clip or the result comes out too low. The 0.1 s used for the pops fits their 0.12 s.
    return static_cast<float>(changes) / seconds;
}

TEST_F(AudioTest, SynthesisedClipsHaveTheirLengthAndPeakAndNoClicks) {
    struct Case {
        std::shared_ptr<AudioClip> clip;
        // A negative peak means that the case makes no claim about its loudness.
        float seconds, peak;
    } cases[] = {
        {AudioClip::GeneratePitchedPop(1.5f), 0.12f, -1},
        {AudioClip::GeneratePop(22050), 0.12f, -1},
        {AudioClip::GenerateChime("Chime", {523.25f, 659.25f, 783.99f}, 0.07f, 0.8f, 0.9f), 0.8f, 0.9f},
        {AudioClip::GenerateChime("Star", {1318.5f}, 0.0f, 0.35f, 0.5f, 22050), 0.35f, 0.5f},
        {AudioClip::GenerateBoom(0.7f, 0.9f), 0.7f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip->name());
        EXPECT_NEAR(c.clip->length(), c.seconds, 1e-3f);
        // The length is known before the samples are made (sources are timed by it alone).
        const int told = c.clip->samples();
        EXPECT_EQ(c.clip->data().size(), static_cast<size_t>(told));
        EXPECT_EQ(c.clip->samples(), told);
        if (c.peak > 0) {
            EXPECT_NEAR(c.clip->Peak(), c.peak, 1e-4f);
        }
        double energy = 0;
        // The root mean square over the whole clip tells a real sound from one with a single loud
        // sample in silence.
        for (float v : c.clip->data()) energy += static_cast<double>(v) * v;
        EXPECT_GT(std::sqrt(energy / c.clip->samples()), 0.02) << "not silent";
        EXPECT_LT(std::fabs(c.clip->data().front()), 0.01f);
        EXPECT_LT(std::fabs(c.clip->data().back()), 0.01f);
    }
    // Same input, same sound: the boom's noise is no random draw.
    EXPECT_EQ(AudioClip::GenerateBoom(0.3f, 0.9f)->data(), AudioClip::GenerateBoom(0.3f, 0.9f)->data());
    // A zero pitch, a chime without notes and a boom of no length are refused with an exception
    // rather than giving an empty clip.
    EXPECT_THROW(AudioClip::GeneratePitchedPop(0), ArgumentException);
    EXPECT_THROW(AudioClip::GenerateChime("None", {}, 0.1f, 0.5f, 0.9f), ArgumentException);
    EXPECT_THROW(AudioClip::GenerateBoom(0, 0.9f), ArgumentException);
}

TEST_F(AudioTest, APopRisesWithItsPitchAndTheBoomSitsBelowTheChime) {
    const auto low = AudioClip::GeneratePop(), high = AudioClip::GeneratePitchedPop(2.0f);
    // Doubling the pitch must double the sign changes while the peak stays about the same.
    EXPECT_NEAR(Crossings(*high, 0.1f) / Crossings(*low, 0.1f), 2.0f, 0.15f);
    EXPECT_NEAR(high->Peak(), low->Peak(), 0.05f);
    const auto boom = AudioClip::GenerateBoom(0.7f, 0.9f);
    const auto chime = AudioClip::GenerateChime("Chime", {1046.5f}, 0, 0.3f, 0.9f);
    // Even twice the boom's rate stays below the chime's, which puts the boom more than an octave
    // lower.
    EXPECT_LT(Crossings(*boom, 0.3f) * 2, Crossings(*chime, 0.3f));
}

TEST_F(AudioTest, TheDummyDriverIsSilentNotAnErrorAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(AudioSystem::OpenDevice());
    // The second attempt fails like the first but must not log again; the count below stays at 1.
    EXPECT_FALSE(AudioSystem::OpenDevice());
    EXPECT_FALSE(AudioSystem::DeviceOpen());
    EXPECT_EQ(Debug::Count(LogType::Log, "no sound device"), 1);
    EXPECT_EQ(Debug::Count(LogType::Warning), 0);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
    AudioSource* s = Source(AudioClip::GeneratePop());
    s->Play();
    s->PlayOneShot(AudioClip::GeneratePop());
    EXPECT_TRUE(s->isPlaying());
    // Sources keep their timing without a device: 0.2 s is longer than the pop's 0.12 s.
    Seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

// Plays a pop on SDL's disk driver and returns the loudest sample the mixer wrote.
int RecordedPeak(AudioSource* (*play)(), const std::filesystem::path& file) {
    // Both variables must be set before the device is opened, since SDL reads them when it starts
    // its audio driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    if (!AudioSystem::OpenDevice()) return -1;
    play();
    // The driver runs in real time, not in the test world's game time, so the thread really
    // sleeps, well beyond the length of the pop.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Closing comes before reading, so that the recording is complete on disk.
    AudioSystem::CloseDevice();
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    int peak = 0;
    // Takes the bytes in pairs as 16-bit samples; the bound leaves out an odd last byte.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, &bytes[i], 2);
        // Widened to int first, so that -32768 has an absolute value that fits.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

TEST_F(AudioTest, AnOpenDeviceReallyPlaysAndTheGlobalMuteSilencesIt) {
    // Static, because the lambda below must work without captures: the plus sign turns it into the
    // plain function pointer that RecordedPeak takes.
    static AudioSource* source = nullptr;
    source = Source(AudioClip::GeneratePop());
    auto play = +[]() {
        source->Play();
        return source;
    };
    // One directory per process: suites running at once on this machine must not share the files.
    const auto dir = std::filesystem::temp_directory_path() / ("korvan_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const int audible = RecordedPeak(play, dir / "korvan_audio_on.raw");
    if (audible < 0) GTEST_SKIP() << "SDL's disk audio driver is not available here";
    EXPECT_GT(audible, 5000);
    // Set while the device is closed, so the mute has to hold across the next opening.
    AudioSystem::SetMuted(true);
    EXPECT_EQ(RecordedPeak(play, dir / "korvan_audio_muted.raw"), 0);
    // The global mute is lifted first, so that the last silence can come only from the source's
    // own mute.
    AudioSystem::SetMuted(false);
    source->SetMute(true);
    EXPECT_EQ(RecordedPeak(play, dir / "korvan_audio_source_muted.raw"), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Korvan::Testing
