#pragma once
// Delegate extensions: whether a handler is registered on an event.
#include "platform/engine/Event.h"

namespace Korvan::Common::SDK::ActionEx {

// Whether `handler` (same receiver and function) is among the event's handlers; false for an
// event without handlers.
template <class... Args>
bool Exists(const Engine::Event<Args...>& eventOrDelegate, const Engine::Callback<Args...>& handler) {
    return eventOrDelegate.HasSubscribers() && eventOrDelegate.Contains(handler);
}

}  // namespace Korvan::Common::SDK::ActionEx
