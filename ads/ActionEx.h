#pragma once
// Whether a handler is already subscribed to an event (same receiver and same method).
#include "platform/engine/Event.h"

namespace Korvan::Business::Ads::Internal {

class ActionEx {
public:
    template <class... Args>
    static bool Exists(const Engine::Event<Args...>* event, const Engine::Callback<Args...>& handler) {
        if (!event || !handler.Receiver() || !event->HasSubscribers()) return false;
        return event->Contains(handler);
    }
    template <class... Args>
    static bool Exists(const Engine::Event<Args...>& event, const Engine::Callback<Args...>& handler) {
        return Exists(&event, handler);
    }
};

}  // namespace Korvan::Business::Ads::Internal
