/*
 * Watches audio sources with routines that test the playback position and raise Completed when a
 * clip comes to rest at its end. AddCompletedListener finds the source's observer in a per-world
 * list or creates one there. Each wait starts its own successor when it finishes, so a single
 * registration hears later playbacks too. The list and the running wait share ownership of the
 * observer, which is why removal has to stop the wait as well as drop the list entry.
 */
#include "kit/audio/AudioSuorceEx.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace Korvan::SDK::AudioSuorceEx {
namespace {
struct Observers {
    std::vector<std::shared_ptr<AudioSourceObserver>> list;
};

// Stopped at the end of its clip: the clip's full length in samples is what the source reports then.
bool RestsAtEnd(const Engine::Ref<Engine::AudioSource>& source) {
    // Not playing is not enough: a 48000-sample clip paused at sample 20000 has not completed, and
    // neither has a source still at 0.
    return !source->isPlaying() && source->clip() && source->timeSamples() == source->clip()->samples();
}

std::shared_ptr<AudioSourceObserver> Find(Engine::AudioSource* audioSource) {
    for (const auto& observer : s_AudioSourceObservers())
        if (observer->AudioSource() == audioSource) return observer;
    return nullptr;
}
}  // namespace

std::vector<std::shared_ptr<AudioSourceObserver>>& s_AudioSourceObservers() {
    return Engine::World::Current().Context<Observers>().list;
}

std::shared_ptr<AudioSourceObserver> AudioSourceObserver::Create(Engine::AudioSource* audioSource, Engine::Behaviour* host,
                                                                 const CompletedCallback& callback) {
    std::shared_ptr<AudioSourceObserver> observer(new AudioSourceObserver());
    // Held weakly, because a shared pointer to itself would keep the observer alive for good.
    observer->m_Self = observer;
    observer->m_AudioSource = audioSource;
    // A looping source would not come to rest at its end, so the wait would not complete.
    if (audioSource) audioSource->SetLoop(false);
    observer->Completed.Add(callback);
    if (host) {
        observer->m_Host = host;
        observer->StartWaiting();
    }
    return observer;
}

void AudioSourceObserver::AddListener(const CompletedCallback& callback) {
    if (!callback.Receiver() || GetInvocationCount() == 0 || ContainCallback(callback)) return;
    Completed.Add(callback);
}

void AudioSourceObserver::RemoveListener(const CompletedCallback& callback) {
    if (GetInvocationCount() > 0) Completed.Remove(callback);
}

void AudioSourceObserver::StopRoutines() {
    Engine::Behaviour* host = m_Host.Get();
    if (!host) return;
    for (Engine::RoutineHandle handle : m_Routines) host->StopRoutine(handle);
}

void AudioSourceObserver::StartWaiting() {
    if (Engine::Behaviour* host = m_Host.Get())
        if (auto self = m_Self.lock()) m_Routines.push_back(host->StartRoutine(WaitForCompleted(std::move(self))));
}

Engine::Routine AudioSourceObserver::WaitForCompleted(std::shared_ptr<AudioSourceObserver> self) {
    Engine::AudioSource* source = self->m_AudioSource.Get();
    if (source && source->clip()) {
        // The conditions test this Ref as well, so a source destroyed during a wait ends the wait
        // instead of leaving it hanging; Completed is then skipped.
        const Engine::Ref<Engine::AudioSource> watched = source;
        // The source keeps resting at its end after a completion; a playback counts once, so the
        // wait arms only after the source has left its end (played again or rewound).
        // Named waits: GCC 12 destroys a lambda temporary inside a co_await expression twice.
        const Engine::Until left{[watched] { return !watched || !RestsAtEnd(watched); }};
        co_await left;
        const Engine::Until ended{[watched] { return !watched || RestsAtEnd(watched); }};
        co_await ended;
        if (watched) self->Completed.Invoke();
    }
    // A source without a clip comes straight here, so this pause makes it look again a frame later
    // instead of restarting at once.
    co_await Engine::NextFrame{};
    // The front handle is this wait's own. It is dropped before StartWaiting pushes the successor,
    // so the queue does not grow with each playback.
    if (!self->m_Routines.empty()) self->m_Routines.pop_front();
    self->StartWaiting();
}

void AddCompletedListener(Engine::AudioSource* audioSource, Engine::Behaviour* host, const CompletedCallback& callback) {
    if (!audioSource || !host || !callback.Receiver()) return;
    if (auto observer = Find(audioSource)) {
        observer->AddListener(callback);
        return;
    }
    auto& list = s_AudioSourceObservers();
    list.push_back(AudioSourceObserver::Create(audioSource, host, callback));
}

void RemoveCompletedListener(Engine::AudioSource* audioSource, const CompletedCallback& callback) {
    if (!audioSource || !callback.Receiver()) return;
    auto observer = Find(audioSource);
    if (!observer) return;
    observer->RemoveListener(callback);
    if (observer->GetInvocationCount() == 0) {
        // Disposed before the erase: the running wait holds its own shared pointer, so leaving the
        // list alone would not end it.
        observer->Dispose();
        std::erase(s_AudioSourceObservers(), observer);
    }
}

}  // namespace Korvan::SDK::AudioSuorceEx
