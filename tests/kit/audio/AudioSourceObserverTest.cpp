// The audio source observer: callbacks at each end of a clip, one observer per source, its host,
// removal and re-adding.
#include <gtest/gtest.h>

#include "kit/audio/AudioSuorceEx.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using namespace AudioSuorceEx;

// Registers completion callbacks on an audio source, plays short clips in stepped time and counts
// the calls that arrive. The shared list of observers holds one entry per source, and one entry
// can carry several callbacks, so the tests check the list as well as the counters. The host and
// the listener are separate entities on purpose: the host's life decides whether the source is
// watched, while the listener only receives calls. Each test registers first and plays afterwards.
struct Counter : Engine::Behaviour {
    void OnCompleted() { ++completed; }
    void OnOther() { ++other; }
    int completed = 0;
    int other = 0;
};

class AudioSourceObserverTest : public Testing::TestWorld {
protected:
    AudioSourceObserverTest() {
        source = World().CreateEntity("Speaker")->AddComponent<Engine::AudioSource>();
        // Nothing may start by itself, since the tests count only the playbacks they start.
        source->SetPlayOnAwake(false);
        source->SetClip(Engine::AudioClip::Create("Tone", 1000, std::vector<float>(200, 0.5f)));  // 0.2 s
        host = World().CreateEntity("Host")->AddComponent<Counter>();
        listener = World().CreateEntity("Listener")->AddComponent<Counter>();
    }
    // Builds a new callback on each call. Adding it twice or removing it later works because
    // callbacks are matched by target and method, not by object.
    CompletedCallback OnCompleted() { return {listener, &Counter::OnCompleted}; }
    CompletedCallback OnOther() { return {listener, &Counter::OnOther}; }
    void PlayThrough() {
        source->Play();
        // 0.3 s outlasts the 0.2 s clip and leaves time for the observer to notice the end.
        Seconds(0.3f);
    }
    Engine::AudioSource* source;
    Counter* host;
    Counter* listener;
};

TEST_F(AudioSourceObserverTest, EachPlaybackToTheEndCallsOnceAndTheSameCallbackRegistersOnce) {
    // Looping is switched on first so that the observer can be seen to switch it off; a looping
    // clip would never reach an end.
    source->SetLoop(true);
    AddCompletedListener(source, host, OnCompleted());
    AddCompletedListener(source, host, OnCompleted());
    EXPECT_FALSE(source->loop());  // the observer switches looping off
    ASSERT_EQ(s_AudioSourceObservers().size(), 1u);
    EXPECT_EQ(s_AudioSourceObservers()[0]->GetInvocationCount(), 1);
    Seconds(0.2f);
    EXPECT_EQ(listener->completed, 0);  // not played yet
    PlayThrough();
    EXPECT_EQ(listener->completed, 1);
    Seconds(0.5f);
    EXPECT_EQ(listener->completed, 1);  // resting at the end is not another end
    PlayThrough();
    EXPECT_EQ(listener->completed, 2);
    source->Play();
    Seconds(0.1f);
    source->Stop();  // stopped early: rewound, not at the end
    Seconds(0.3f);
    EXPECT_EQ(listener->completed, 2);
}

TEST_F(AudioSourceObserverTest, ASecondCallbackKeepsTheFirstHost) {
    AddCompletedListener(source, host, OnCompleted());
    auto* secondHost = World().CreateEntity("SecondHost")->AddComponent<Counter>();
    AddCompletedListener(source, secondHost, OnOther());
    EXPECT_EQ(s_AudioSourceObservers().size(), 1u);
    // The second host was passed for a source that already had an observer, so destroying it must
    // silence neither callback, not even the one added with it.
    World().Destroy(&secondHost->GetEntity());
    PlayThrough();
    EXPECT_EQ(listener->completed, 1);
    EXPECT_EQ(listener->other, 1);
    // Without its host the observer stays registered but silent.
    World().Destroy(&host->GetEntity());
    // Gives the host's destruction a frame to take effect before the next playback.
    Frames(1);
    PlayThrough();
    EXPECT_EQ(listener->completed, 1);
    EXPECT_EQ(s_AudioSourceObservers().size(), 1u);
}

TEST_F(AudioSourceObserverTest, RemovingTheLastCallbackDropsTheObserverAndAddingAgainMakesANewOne) {
    AddCompletedListener(source, host, OnCompleted());
    AddCompletedListener(source, host, OnOther());
    RemoveCompletedListener(source, OnOther());
    // One callback is still registered, so the observer must survive the first removal.
    EXPECT_EQ(s_AudioSourceObservers().size(), 1u);
    RemoveCompletedListener(source, OnCompleted());
    EXPECT_TRUE(s_AudioSourceObservers().empty());
    PlayThrough();
    EXPECT_EQ(listener->completed, 0);  // the waiting has stopped

    // Looping is set again so that the check below can tell that a new observer has taken over the
    // source.
    source->SetLoop(true);
    AddCompletedListener(source, host, OnCompleted());
    EXPECT_FALSE(source->loop());
    PlayThrough();
    EXPECT_EQ(listener->completed, 1);

    // Missing arguments do nothing.
    AddCompletedListener(nullptr, host, OnOther());
    AddCompletedListener(source, nullptr, OnOther());
    AddCompletedListener(source, host, CompletedCallback{});
    RemoveCompletedListener(nullptr, OnCompleted());
    // The count is still 1, so none of the calls with a null source, a null host or an empty
    // callback added anything.
    EXPECT_EQ(s_AudioSourceObservers()[0]->GetInvocationCount(), 1);
}

TEST_F(AudioSourceObserverTest, ASourceWithoutAClipNeverCalls) {
    auto* silent = World().CreateEntity("Silent")->AddComponent<Engine::AudioSource>();
    AddCompletedListener(silent, host, OnCompleted());
    silent->Play();
    Seconds(0.5f);
    EXPECT_EQ(listener->completed, 0);
    // A clip given later is watched from then on.
    silent->SetClip(Engine::AudioClip::Create("Late", 1000, std::vector<float>(100, 0.1f)));
    // These frames let the waiting observer see the new clip before playback starts; the clip
    // lasts 0.1 s, well inside the 0.3 s below.
    Frames(2);
    silent->Play();
    Seconds(0.3f);
    EXPECT_EQ(listener->completed, 1);
}

}  // namespace
}  // namespace Korvan::SDK
