/*
 * Turns raw pointer events into values for enabled input actions. Feeding an event only queues it;
 * Update later applies the events one by one to the device state, works out which controls
 * changed, and has Read look for a value for each enabled action, which Drive then receives. The
 * queue, device state, composite registry and enabled actions live together in one State per
 * world. A composite must be registered before an event reaches a binding that uses it, because
 * the lookup happens during delivery.
 */
#include "platform/input/InputSystem.h"
#include "platform/engine/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/input/InputActionAsset.h"

namespace Korvan::Input {
namespace {

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind;
    PointerKind device;
    Engine::Vector2 px;
};

struct DeviceState {
    Engine::Vector2 position;
    bool pressed = false;
};

struct State {
    DeviceState devices[2];
    std::vector<PointerEvent> queue;
    std::vector<std::pair<std::string, CompositeFactory>> composites;
    // These are borrowed pointers: an action has to be removed before it is destroyed, or Update
    // would follow a dangling one.
    std::map<uint64_t, InputAction*> enabled;  // in the order the actions were enabled
    // Reset leaves this counter running, so a handle given out before it can't match an action
    // enabled afterwards.
    uint64_t nextHandle = 1;
    std::set<std::string> reported;  // bindings whose composite was missing, logged once
};
// Per world: two games in one process keep apart.
State& S() { return Engine::World::Current().Context<State>(); }

bool SameName(std::string_view a, std::string_view b) {
    // The size test must come first, as this form of std::equal reads as many characters from b as
    // a has. The casts keep negative char values away from tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A position counts as actuated unless it equals the zero vector, so a pointer exactly at the
// bottom-left origin does not.
bool Actuated(const InputControl& c) {
    const DeviceState& d = S().devices[static_cast<int>(c.device)];
    return c.kind == ControlKind::Button ? d.pressed : !(d.position == Engine::Vector2::Zero());
}

// The result holds a float for a button and a Vector2 for a position. Code that unpacks it must
// ask for exactly that type, since any_cast does not convert.
std::any ValueOf(const InputControl& c) {
    const DeviceState& d = S().devices[static_cast<int>(c.device)];
    if (c.kind == ControlKind::Button) return d.pressed ? 1.0f : 0.0f;
    return d.position;
}

// The controls of a binding that the asset's device filter lets through.
std::vector<InputControl> ControlsOf(const InputBinding& b, const InputActionAsset& asset) {
    std::vector<InputControl> controls = ResolveControlPath(b.path);
    // An unset filter lets both devices through, whereas one that is set but empty removes every
    // control.
    if (const auto& devices = asset.Devices()) {
        std::erase_if(controls, [&](const InputControl& c) {
            return std::find(devices->begin(), devices->end(), c.device) == devices->end();
        });
    }
    return controls;
}

bool PassesMask(const InputBinding& b, const InputActionAsset& asset) {
    const auto& mask = asset.BindingMask();
    return !mask || mask->groups.empty() || b.InGroup(mask->groups);
}

bool Touches(const std::vector<InputControl>& controls, const std::vector<InputControl>& changed) {
    for (const auto& c : controls)
        if (std::find(changed.begin(), changed.end(), c) != changed.end()) return true;
    return false;
}

struct Reading {
    std::any value;
    bool actuated = false;
};

// The value of the last of the action's bindings that reads a changed control, if any does.
std::optional<Reading> Read(InputAction& action, const std::vector<InputControl>& changed) {
    const InputActionMap& map = action.Map();
    const InputActionAsset& asset = map.Asset();
    const auto& bindings = map.Bindings();
    std::optional<Reading> result;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const InputBinding& b = bindings[i];
        // Parts are read together with the head before them, never on their own.
        if (b.isPartOfComposite) continue;
        if (!b.isComposite) {
            if (b.action != action.Name() || !PassesMask(b, asset)) continue;
            const auto controls = ControlsOf(b, asset);
            for (const auto& c : controls)
                if (std::find(changed.begin(), changed.end(), c) != changed.end()) result = Reading{ValueOf(c), Actuated(c)};
            continue;
        }
        // Parts belong to the head they directly follow: with a head at 2 and parts at 3 and 4,
        // end becomes 5. A binding of another sort placed between them would cut off the later
        // parts.
        size_t end = i + 1;
        while (end < bindings.size() && bindings[end].isPartOfComposite) ++end;
        if (b.action != action.Name()) continue;
        const CompositeFactory* factory = InputSystem::FindComposite(b.path);
        if (!factory) {
            // insert reports true only for a new key, which keeps a missing composite from being
            // logged again on each pointer event.
            if (S().reported.insert(asset.Name() + "/" + map.Name() + "/" + b.id).second)
                Engine::Debug::LogError("Input actions '" + asset.Name() + "', map '" + map.Name() + "': binding '" +
                                        b.name + "' uses the composite '" + b.path + "', which is not registered.");
            continue;
        }
        // Slot 0 stays empty because part indices start at 1. With factory parts "button" and
        // "position" there are three slots, and a binding named "Position" fills slot 2. Several
        // bindings for one part share its slot.
        std::vector<std::vector<InputControl>> parts(factory->parts.size() + 1);
        bool touched = false, actuated = false;
        for (size_t k = i + 1; k < end; ++k) {
            const InputBinding& part = bindings[k];
            // The mask is tested on each part, not on the head, so one composite can hold parts
            // for several groups and use just those that pass.
            if (!PassesMask(part, asset)) continue;
            auto named = std::find_if(factory->parts.begin(), factory->parts.end(),
                                      [&](const std::string& p) { return SameName(p, part.name); });
            if (named == factory->parts.end()) continue;
            auto controls = ControlsOf(part, asset);
            // touched tells whether this event concerns the composite at all; actuated also counts
            // controls that did not change now, such as a button still held while the pointer
            // moves.
            touched = touched || Touches(controls, changed);
            for (const auto& c : controls) actuated = actuated || Actuated(c);
            auto& slot = parts[static_cast<size_t>(named - factory->parts.begin()) + 1];
            slot.insert(slot.end(), controls.begin(), controls.end());
        }
        if (!touched) continue;
        std::vector<int> indices;
        for (size_t k = 1; k < parts.size(); ++k) indices.push_back(static_cast<int>(k));
        // A new composite is made for each reading, so values it stores in its own members do not
        // last until the next event.
        auto composite = factory->make(indices);
        InputBindingCompositeContext context(parts);
        result = Reading{composite->ReadValueAsObject(context), actuated};
    }
    return result;
}

void Queue(PointerEventKind kind, Engine::Vector2 px, PointerKind device) {
    S().queue.push_back({kind, device, px});
    if (Engine::World::HasCurrent()) Engine::World::Current().System<InputFrameSystem>();
}

}  // namespace

// --- Composite context ---------------------------------------------------------------------------

const std::vector<InputControl>* InputBindingCompositeContext::Part(int part) const {
    // Index 0 or one past the last slot gives null, which the readers below turn into false, a
    // default vector or 0.
    if (part <= 0 || static_cast<size_t>(part) >= m_Parts.size()) return nullptr;
    return &m_Parts[static_cast<size_t>(part)];
}

bool InputBindingCompositeContext::ReadValueAsButton(int part) const {
    if (const auto* controls = Part(part))
        for (const auto& c : *controls)
            if (c.kind == ControlKind::Button && Actuated(c)) return true;
    return false;
}

Engine::Vector2 InputBindingCompositeContext::ReadVector2(int part) const {
    Engine::Vector2 best;
    // Starting below zero lets a position at the origin be chosen too. A NaN magnitude also wins,
    // and no ordinary number can replace it afterwards, so a non-finite position reaches the
    // composite instead of being hidden by the other device.
    float bestMagnitude = -1;
    if (const auto* controls = Part(part))
        for (const auto& c : *controls) {
            if (c.kind != ControlKind::Position) continue;
            const Engine::Vector2 v = S().devices[static_cast<int>(c.device)].position;
            const float m = v.SqrMagnitude();
            if (m > bestMagnitude || std::isnan(m)) {
                best = v;
                bestMagnitude = m;
            }
        }
    return best;
}

float InputBindingCompositeContext::ReadFloat(int part) const {
    float best = 0;
    // Position controls are passed over here, so a part bound to nothing but positions reads 0.
    if (const auto* controls = Part(part))
        for (const auto& c : *controls)
            if (c.kind == ControlKind::Button) best = std::max(best, Actuated(c) ? 1.0f : 0.0f);
    return best;
}

// --- Input system --------------------------------------------------------------------------------

std::string InputSystem::CompositeName(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc and is ours to release with free, which accepts the
    // null of a failed call as well.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    constexpr std::string_view suffix = "Composite";
    // The strict size comparison keeps a type named just "Composite" from ending up with an empty
    // name.
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
}

void InputSystem::RegisterFactory(std::string name, CompositeFactory factory) {
    auto& list = S().composites;
    for (auto& [n, f] : list)
        if (SameName(n, name)) {
            // Registering a name again, even in different case, replaces the factory in place, so
            // names stay unique in the list.
            f = std::move(factory);
            return;
        }
    list.emplace_back(std::move(name), std::move(factory));
}

const CompositeFactory* InputSystem::FindComposite(std::string_view name) {
    // The pointer leads into the registry's vector: a later registration may move the entries and
    // Reset destroys them, so use it at once and don't store it.
    for (auto& [n, f] : S().composites)
        if (SameName(n, name)) return &f;
    return nullptr;
}

uint64_t InputSystem::AddEnabledAction(InputAction& action) {
    const uint64_t handle = S().nextHandle++;
    S().enabled[handle] = &action;
    if (Engine::World::HasCurrent()) Engine::World::Current().System<InputFrameSystem>();
    return handle;
}

void InputSystem::RemoveEnabledAction(uint64_t handle) { S().enabled.erase(handle); }

size_t InputSystem::QueuedEvents() { return S().queue.size(); }
Engine::Vector2 InputSystem::Position(PointerKind device) { return S().devices[static_cast<int>(device)].position; }
bool InputSystem::IsPressed(PointerKind device) { return S().devices[static_cast<int>(device)].pressed; }

// Actions are not told about this: the enabled ones just stop receiving events, and removing their
// old handles later has no effect.
void InputSystem::Reset() {
    State& s = S();
    s.devices[0] = s.devices[1] = DeviceState{};
    s.queue.clear();
    s.composites.clear();
    s.enabled.clear();
    s.reported.clear();
}

void InputSystem::Update() {
    State& s = S();
    std::vector<PointerEvent> events;
    // Taking the whole queue first means that events fed by a handler wait for the next Update and
    // can't disturb this loop.
    events.swap(s.queue);
    const double time = Engine::World::HasCurrent() ? static_cast<double>(Engine::Time::unscaledTime()) : 0.0;
    for (const PointerEvent& e : events) {
        DeviceState& d = s.devices[static_cast<int>(e.device)];
        std::vector<InputControl> changed;
        // A move keeps the button as it was. A Down at (10, 20) on an unpressed device resting at
        // (0, 0) changes both button and position, yet each action gets at most one Drive call for
        // it.
        const bool pressed = e.kind == PointerEventKind::Down ? true : e.kind == PointerEventKind::Up ? false : d.pressed;
        if (pressed != d.pressed) changed.push_back({e.device, ControlKind::Button});
        if (!(e.px == d.position)) changed.push_back({e.device, ControlKind::Position});
        // The new state must be stored before the actions are read, since Read takes values from
        // the device and not from the event. Changes are worked out above, while the old state is
        // still there.
        d.pressed = pressed;
        d.position = e.px;
        if (changed.empty()) continue;
        // Handlers may enable, disable or destroy actions: walk a snapshot of the handles.
        std::vector<uint64_t> handles;
        for (auto& [h, a] : s.enabled) handles.push_back(h);
        for (uint64_t h : handles) {
            auto it = s.enabled.find(h);
            // An earlier handler has disabled this action during the same event. One that was
            // enabled meanwhile is not in the snapshot and starts with the next event.
            if (it == s.enabled.end()) continue;
            InputAction& action = *it->second;
            if (auto reading = Read(action, changed)) action.Drive(std::move(reading->value), reading->actuated, time);
        }
    }
}

void PointerDown(Engine::Vector2 px, PointerKind kind) { Queue(PointerEventKind::Down, px, kind); }
void PointerMove(Engine::Vector2 px, PointerKind kind) { Queue(PointerEventKind::Move, px, kind); }
void PointerUp(Engine::Vector2 px, PointerKind kind) { Queue(PointerEventKind::Up, px, kind); }

}  // namespace Korvan::Input
