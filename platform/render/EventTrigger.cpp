#include "platform/render/EventTrigger.h"

namespace Korvan::Engine {

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& data) {
    if (!IsActiveAndEnabled()) return;
    // By index and a copy of each list: a callback may add entries, which moves the vector.
    const size_t count = m_Triggers.size();
    for (size_t i = 0; i < count && i < m_Triggers.size(); ++i) {
        if (m_Triggers[i].eventID != type) continue;
        const std::vector<Callback> callbacks = m_Triggers[i].callback;
        for (const Callback& c : callbacks) c(data);
    }
}

}  // namespace Korvan::Engine
