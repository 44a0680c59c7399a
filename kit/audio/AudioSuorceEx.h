#pragma once
// Tells callers each time an audio source has played its clip to the end. One observer per
// source runs a frame-stepped wait on the host component given by the first caller, calls every
// registered callback at the end of the clip and starts waiting again; it goes when its last
// callback is removed.
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Korvan::SDK::AudioSuorceEx {

using CompletedCallback = Engine::Callback<>;

class AudioSourceObserver {
public:
    // Switches the source's looping off, registers `callback` and, with a host, starts waiting.
    // Made through Create, so a running wait keeps its observer alive.
    static std::shared_ptr<AudioSourceObserver> Create(Engine::AudioSource* audioSource, Engine::Behaviour* host,
                                                       const CompletedCallback& callback);
    AudioSourceObserver(const AudioSourceObserver&) = delete;
    AudioSourceObserver& operator=(const AudioSourceObserver&) = delete;
    ~AudioSourceObserver() { Dispose(); }

    Engine::AudioSource* AudioSource() const { return m_AudioSource.Get(); }
    // Adds `callback` when it is set, the observer already has a callback and it is not yet
    // registered (same receiver and function).
    void AddListener(const CompletedCallback& callback);
    // Removes one registration of `callback`.
    void RemoveListener(const CompletedCallback& callback);
    int GetInvocationCount() const { return static_cast<int>(Completed.Count()); }
    // Stops the waits on a live host.
    void Dispose() { StopRoutines(); }

    Engine::Event<> Completed;

private:
    AudioSourceObserver() = default;
    bool ContainCallback(const CompletedCallback& callback) const { return Completed.Contains(callback); }
    void StopRoutines();
    void StartWaiting();
    static Engine::Routine WaitForCompleted(std::shared_ptr<AudioSourceObserver> self);

    Engine::Ref<Engine::Behaviour> m_Host;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    std::deque<Engine::RoutineHandle> m_Routines;
    std::weak_ptr<AudioSourceObserver> m_Self;
};

// The observers of the current world, at most one per source.
std::vector<std::shared_ptr<AudioSourceObserver>>& s_AudioSourceObservers();

// Registers `callback` for `audioSource` (the host serves only the first registration of a
// source); nothing when an argument is missing.
void AddCompletedListener(Engine::AudioSource* audioSource, Engine::Behaviour* host, const CompletedCallback& callback);
// Unregisters it; the observer of a source left without callbacks is disposed and removed.
void RemoveCompletedListener(Engine::AudioSource* audioSource, const CompletedCallback& callback);

}  // namespace Korvan::SDK::AudioSuorceEx
