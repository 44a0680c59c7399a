/*
 * Keeps a list of stale transforms for each listener. Arm sets the listener's bit in the
 * transform, Transform::Invalidate calls WentStale, which turns armed bits into list entries, and
 * Take hands a list over.
 */
#include "platform/engine/TransformWatch.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {

TransformWatch& TransformWatch::Of(World& world) { return world.Context<TransformWatch>(); }

TransformWatch::Listener TransformWatch::AddListener() {
    if (m_Listeners >= c_MaxListeners)
        throw std::length_error("TransformWatch::AddListener: a world has at most " + std::to_string(c_MaxListeners) +
                                " listeners");
    return static_cast<Listener>(m_Listeners++);
}

uint64_t TransformWatch::Arm(const Transform& t, Listener listener) {
    const uint64_t version = t.Version();  // fresh from here on: the next change reaches Invalidate
    t.m_Armed = static_cast<uint8_t>(t.m_Armed | (1u << listener));
    return version;
}

void TransformWatch::Take(Listener listener, std::vector<const Transform*>& out) {
    out.clear();
    // The swap also gives the listener's old buffer back to the watch, so its capacity is used
    // again.
    out.swap(m_Stale[listener]);
    const auto keep = static_cast<uint8_t>(~(1u << listener));
    for (const Transform* t : out) t->m_Listed &= keep;
}

void TransformWatch::WentStale(const Transform& t) {
    for (int l = 0; l < m_Listeners; ++l)
        if (t.m_Armed & (1u << l)) m_Stale[l].push_back(&t);
    // Remembers which lists hold the pointer, so that Forget searches only those when the
    // transform is destroyed.
    t.m_Listed |= t.m_Armed;
    t.m_Armed = 0;
}

void TransformWatch::Forget(const Transform& t) {
    for (int l = 0; l < m_Listeners; ++l)
        if (t.m_Listed & (1u << l)) std::erase(m_Stale[l], &t);
    t.m_Listed = 0;
    t.m_Armed = 0;
}

}  // namespace Korvan::Engine
