/*
 * Implements what components share: slab allocation, access to the world and transform through the
 * owning entity, and the enabled switch. Behaviours add routines, which the world's scheduler runs
 * with the behaviour as owner. Invoke is built on a routine that waits and then calls the
 * function, and m_Invokes links each name to its handle so that CancelInvoke and IsInvoking can
 * find it.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Slabs.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {

// Of this class's own fields only the enabled flag is copied; entity, registration and lifecycle
// state start at their defaults.
Component::Component(const Component& o) : Object(o), m_Enabled(o.m_Enabled) {}
Component::~Component() = default;

void* Component::operator new(std::size_t size) { return Slabs::Allocate(size); }
// Because the destructor is virtual, the size passed here is that of the actual type, matching the
// one given to operator new.
void Component::operator delete(void* p, std::size_t size) noexcept { Slabs::Free(p, size); }

World& Component::GetWorld() const { return m_Entity->GetWorld(); }
Transform& Component::GetTransform() const { return m_Entity->GetTransform(); }
const std::string& Component::Name() const { return m_Entity->Name(); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    if (m_Entity) GetWorld().OnEnabledChanged(*this);
}

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetEntity().ActiveInHierarchy()) {
        Debug::LogWarning("Routine couldn't be started because the game object '" + GetEntity().Name() + "' is inactive!");
        return {};
    }
    return GetWorld().GetScheduler().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (handle) GetWorld().GetScheduler().Stop(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() { GetWorld().GetScheduler().StopAllOf(this); }

Routine Behaviour::InvokeRoutine(std::string name, float delay, std::function<void()> fn) {
    co_await Seconds{delay};
    // The entry is erased before fn runs, so if fn invokes the same name again, this routine does
    // not erase the new entry.
    auto it = std::find_if(m_Invokes.begin(), m_Invokes.end(), [&](const PendingInvoke& p) { return p.name == name; });
    if (it != m_Invokes.end()) m_Invokes.erase(it);
    if (fn) fn();
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    std::string key = name;
    RoutineHandle h = StartRoutine(InvokeRoutine(std::move(name), delay, std::move(fn)));
    // A refused start yields an empty handle, and nothing is recorded.
    if (h) m_Invokes.push_back({std::move(key), h});
}

void Behaviour::CancelInvoke(const std::string& name) {
    auto& scheduler = GetWorld().GetScheduler();
    for (auto it = m_Invokes.begin(); it != m_Invokes.end();) {
        if (it->name == name) {
            scheduler.Stop(it->routine);
            it = m_Invokes.erase(it);
        } else {
            ++it;
        }
    }
}

bool Behaviour::IsInvoking(const std::string& name) const {
    auto& scheduler = GetWorld().GetScheduler();
    // An entry can outlive its routine, as StopAllRoutines leaves m_Invokes alone, so the
    // scheduler is asked too.
    return std::any_of(m_Invokes.begin(), m_Invokes.end(),
                       [&](const PendingInvoke& p) { return p.name == name && scheduler.IsRunning(p.routine); });
}

}  // namespace Korvan::Engine
