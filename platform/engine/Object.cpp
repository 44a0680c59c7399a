#include "platform/engine/Object.h"

#include <algorithm>

namespace Korvan::Engine {
namespace {
CloneContext* s_ActiveClone = nullptr;
}

void RefBase::RecordIfCloning() {
    if (s_ActiveClone && m_Token) s_ActiveClone->Record(this);
}

CloneContext::CloneContext() : m_Previous(s_ActiveClone) { s_ActiveClone = this; }
CloneContext::~CloneContext() { s_ActiveClone = m_Previous; }
CloneContext* CloneContext::Active() { return s_ActiveClone; }

void CloneContext::Map(const Object* original, Object* copy) { m_Map.emplace_back(original, copy); }

void CloneContext::Remap() {
    // Stop recording first: Reset below must not record itself.
    s_ActiveClone = m_Previous;
    std::sort(m_Map.begin(), m_Map.end());
    for (RefBase* ref : m_Refs) {
        const Object* target = ref->GetObject();
        auto it = std::lower_bound(m_Map.begin(), m_Map.end(), std::make_pair(target, static_cast<Object*>(nullptr)));
        if (it != m_Map.end() && it->first == target) ref->Reset(it->second);
    }
    m_Refs.clear();
}
}  // namespace Korvan::Engine
