#pragma once
// Shared by the clone-laying operations: the component type they clone, the completion callback,
// and starting a laying routine on its host with a stop handler on the asker's destroying event.
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Korvan::Module {

template <class T>
concept DotsClonedComponent = std::is_base_of_v<Engine::Behaviour, T>;

// Receives the clones, one entry per dot, in dot order.
template <class T>
using DotsCompletedCallback = Engine::Callback<std::vector<Engine::Ref<T>>>;

namespace detail {
// Starts `routine` on `host`; when it started, raising `destroyingEvent` stops it (the handler
// stays registered; stopping an ended routine does nothing).
inline void StartLaying(Engine::Behaviour& host, Engine::Routine routine, Engine::Event<>& destroyingEvent) {
    Engine::RoutineHandle handle = host.StartRoutine(std::move(routine));
    if (!handle) return;
    Engine::Ref<Engine::Behaviour> hostRef(&host);
    destroyingEvent.Add(Engine::Callback<>::FromFunction(
        [hostRef, handle]() mutable {
            if (Engine::Behaviour* h = hostRef.Get()) h->StopRoutine(handle);
        },
        &host));
}

// After clone i, wait one frame when i is a multiple of the count per frame: the first working
// frame makes one clone, each later frame `countPerFrame`.
inline bool WaitsAfter(size_t i, int countPerFrame) { return i % static_cast<size_t>(countPerFrame) == 0; }
}  // namespace detail

}  // namespace Korvan::Module
