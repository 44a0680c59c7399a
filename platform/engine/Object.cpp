/*
 * Tracks the Refs that take a referent while a CloneContext is active, then redirects those
 * pointing into the cloned tree to the matching copies.
 */
#include "platform/engine/Object.h"

#include <algorithm>

namespace Korvan::Engine {
namespace {
thread_local CloneContext* s_ActiveClone = nullptr;
}

void RefBase::RecordIfCloning() {
    if (s_ActiveClone && m_Token) s_ActiveClone->Record(this);
}
void RefBase::ForgetIfCloning() {
    if (s_ActiveClone) s_ActiveClone->Forget(this);
}

void CloneContext::Forget(const RefBase* ref) {
    // Temporaries die right after they were recorded, so look from the back.
    for (size_t i = m_Refs.size(); i-- > 0;) {
        // A Ref is recorded again each time it takes a referent, so the scan goes on after a
        // match; the entry swapped in from the back has already been checked.
        if (m_Refs[i] == ref) {
            m_Refs[i] = m_Refs.back();
            m_Refs.pop_back();
        }
    }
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
        // Refs to objects outside the tree find no entry and keep their referent.
        if (it != m_Map.end() && it->first == target) ref->Reset(it->second);
    }
    m_Refs.clear();
}
}  // namespace Korvan::Engine
