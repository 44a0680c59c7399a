#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {

Component::Component(const Component& o) : Object(o), m_Enabled(o.m_Enabled) {}
Component::~Component() = default;

Transform& Component::GetTransform() const { return m_Entity->GetTransform(); }
const std::string& Component::Name() const { return m_Entity->Name(); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    if (m_Entity) World::Current().OnEnabledChanged(*this);
}

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetEntity().ActiveInHierarchy()) {
        Debug::LogWarning("Routine couldn't be started because the game object '" + GetEntity().Name() + "' is inactive!");
        return {};
    }
    return World::Current().GetScheduler().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (handle) World::Current().GetScheduler().Stop(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() { World::Current().GetScheduler().StopAllOf(this); }

Routine Behaviour::InvokeRoutine(std::string name, float delay, std::function<void()> fn) {
    co_await Seconds{delay};
    auto it = std::find_if(m_Invokes.begin(), m_Invokes.end(), [&](const PendingInvoke& p) { return p.name == name; });
    if (it != m_Invokes.end()) m_Invokes.erase(it);
    if (fn) fn();
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    std::string key = name;
    RoutineHandle h = StartRoutine(InvokeRoutine(std::move(name), delay, std::move(fn)));
    if (h) m_Invokes.push_back({std::move(key), h});
}

void Behaviour::CancelInvoke(const std::string& name) {
    auto& scheduler = World::Current().GetScheduler();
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
    auto& scheduler = World::Current().GetScheduler();
    return std::any_of(m_Invokes.begin(), m_Invokes.end(),
                       [&](const PendingInvoke& p) { return p.name == name && scheduler.IsRunning(p.routine); });
}

}  // namespace Korvan::Engine
