#include "platform/engine/Component.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {

Component::Component(const Component& o) : Object(o), m_Enabled(o.m_Enabled) {}
Component::~Component() = default;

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
    return std::any_of(m_Invokes.begin(), m_Invokes.end(),
                       [&](const PendingInvoke& p) { return p.name == name && scheduler.IsRunning(p.routine); });
}

}  // namespace Korvan::Engine

// --- Component slabs ------------------------------------------------------------------------------
namespace Korvan::Engine {
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool c_UseSlabs = false;  // let the sanitizer see every allocation
#else
constexpr bool c_UseSlabs = true;
#endif
constexpr std::size_t c_Granule = 16;
constexpr std::size_t c_MaxSlabbed = 512;
constexpr std::size_t c_SlabBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};
struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};
// Each thread carves and recycles from its own free lists (a world runs on one thread), so the
// hot path takes no lock; the blocks themselves belong to the process, so a component freed on
// another thread, or after its thread ended, still points into live memory.
struct Slabs {
    SizeClass classes[c_MaxSlabbed / c_Granule + 1];
};
Slabs& TheSlabs() {
    thread_local Slabs slabs;
    return slabs;
}
char* NewBlock() {
    static std::mutex* lock = new std::mutex();
    static auto* blocks = new std::vector<std::unique_ptr<char[]>>();  // never destroyed: components may outlive static teardown
    std::lock_guard<std::mutex> guard(*lock);
    blocks->push_back(std::make_unique<char[]>(c_SlabBytes));
    return blocks->back().get();
}
}  // namespace

void* Component::operator new(std::size_t size) {
    if (!c_UseSlabs || size > c_MaxSlabbed) return ::operator new(size);
    std::size_t rounded = (size + c_Granule - 1) / c_Granule * c_Granule;
    SizeClass& sc = TheSlabs().classes[rounded / c_Granule];
    if (sc.free) {
        FreeNode* n = sc.free;
        sc.free = n->next;
        return n;
    }
    if (sc.cursor + rounded > sc.end) {
        sc.cursor = NewBlock();
        sc.end = sc.cursor + c_SlabBytes;
    }
    void* p = sc.cursor;
    sc.cursor += rounded;
    return p;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!c_UseSlabs || size > c_MaxSlabbed) {
        ::operator delete(p);
        return;
    }
    std::size_t rounded = (size + c_Granule - 1) / c_Granule * c_Granule;
    SizeClass& sc = TheSlabs().classes[rounded / c_Granule];
    auto* n = static_cast<FreeNode*>(p);
    n->next = sc.free;
    sc.free = n;
}
}  // namespace Korvan::Engine
