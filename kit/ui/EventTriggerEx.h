#pragma once
// Binding pointer events to controls and scene objects through their event trigger. Each Bind
// appends an entry, so binding twice calls twice. An action that throws is reported to analytics
// and the event goes on to the next callback.
#include <concepts>
#include <functional>
#include <type_traits>

#include "essential/Analytics.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Object.h"
#include "platform/render/EventTrigger.h"

namespace Korvan::SDK::EventTriggerEx {

namespace detail {
// The object's trigger, added when it has none; null for a missing object.
inline Engine::EventTrigger* GetEventTrigger(Engine::Entity* gObj) {
    if (!gObj || !gObj->IsAlive()) return nullptr;
    if (auto* trigger = gObj->GetComponent<Engine::EventTrigger>()) return trigger;
    return gObj->AddComponent<Engine::EventTrigger>();
}

inline void AddEventTrigger(Engine::EventTrigger& eventTrigger, Engine::EventTriggerType triggerType,
                            std::function<void()> action) {
    Engine::EventTrigger::Entry entry;
    entry.eventID = triggerType;
    entry.callback.push_back(Engine::EventTrigger::Callback::FromFunction(
        [action = std::move(action)](const Engine::PointerEventData&) { Essential::Analytics::Guarded([&] { action(); }); },
        &eventTrigger));
    eventTrigger.triggers().push_back(std::move(entry));
}

// With the sender: `action(sender)`, while the sender lives.
template <class TSender>
void AddEventTrigger(Engine::EventTrigger& eventTrigger, Engine::EventTriggerType triggerType, std::function<void(TSender*)> action,
                     TSender* sender) {
    AddEventTrigger(eventTrigger, triggerType, [action = std::move(action), ref = Engine::Ref<TSender>(sender)] {
        if (TSender* s = ref.Get()) action(s);
    });
}
}  // namespace detail

// Runs `action` whenever the pointer event reaches the object; nothing for a missing object or
// action.
inline void Bind(Engine::Entity* gObj, Engine::EventTriggerType eventTriggerType, std::function<void()> action) {
    if (!action) return;
    if (Engine::EventTrigger* trigger = detail::GetEventTrigger(gObj)) detail::AddEventTrigger(*trigger, eventTriggerType, std::move(action));
}

// The same for a control (a Button, a Toggle, any component of a canvas element).
template <class TControl>
    requires std::derived_from<TControl, Engine::Component>
void Bind(TControl* selectable, Engine::EventTriggerType eventTriggerType, std::function<void()> action) {
    if (!selectable || !selectable->IsAlive()) return;
    Bind(&selectable->GetEntity(), eventTriggerType, std::move(action));
}

// The same, calling `action(selectable)`.
template <class TControl>
    requires std::derived_from<TControl, Engine::Component>
void Bind(TControl* selectable, Engine::EventTriggerType eventTriggerType,
          std::type_identity_t<std::function<void(TControl*)>> action) {
    if (!selectable || !selectable->IsAlive() || !action) return;
    if (Engine::EventTrigger* trigger = detail::GetEventTrigger(&selectable->GetEntity()))
        detail::AddEventTrigger<TControl>(*trigger, eventTriggerType, std::move(action), selectable);
}

}  // namespace Korvan::SDK::EventTriggerEx
