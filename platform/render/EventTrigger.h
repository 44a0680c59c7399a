#pragma once
// Pointer events for any user-interface element: a list of entries, each an event type and the
// callbacks to run when that event reaches the element. The canvas system raises pointer down,
// up and click on the element a press lands on (an element with an event trigger takes presses).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, UpdateSelected,
    Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel,
};

// What an event carries: the pointer and where it is on the screen (pixels, origin bottom left).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
};

class EventTrigger : public Behaviour {
public:
    using Callback = Engine::Callback<const PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::vector<Callback> callback;
    };

    EventTrigger() = default;
    // A clone starts without entries: their callbacks act on the original's objects, just as an
    // event's subscribers stay with the original.
    EventTrigger(const EventTrigger& other) : Behaviour(other) {}
    EventTrigger& operator=(const EventTrigger&) = delete;

    std::vector<Entry>& triggers() { return m_Triggers; }
    const std::vector<Entry>& triggers() const { return m_Triggers; }

    // Runs the callbacks of every entry of `type`, in entry order, when active and enabled.
    // Entries added meanwhile run from the next event on.
    void Raise(EventTriggerType type, const PointerEventData& data);

private:
    std::vector<Entry> m_Triggers;
};

}  // namespace Korvan::Engine
