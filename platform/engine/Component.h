#pragma once
// Components and behaviours: the units of behaviour attached to an entity.
//
// Lifecycle, driven by the World: Awake (when the component exists on an active entity for the
// first time) -> OnEnable -> Start (once, before its first Update) -> Update / LateUpdate /
// FixedUpdate each frame -> OnDisable -> OnDestroy. A type may declare
// `static constexpr int c_ExecutionOrder = N;` to run before (negative) or after others.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Korvan::Engine {

class Entity;
class Transform;
class Collider;
class World;
class Wiring;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Entity& GetEntity() const { return *m_Entity; }
    // The world of this component's entity.
    World& GetWorld() const;
    Transform& GetTransform() const;
    const std::string& Name() const;

    // Components other than the transform can be switched off; a disabled component gets no
    // updates and no OnEnable until it is enabled again.
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an entity that is active in the hierarchy (OnEnable has run, OnDisable not yet).
    bool IsActiveAndEnabled() const { return m_Live; }
    // Gets frame updates: active and enabled, started, not pending destruction.
    bool IsRunning() const { return m_Runs; }
    // The type slot of this component's exact type (see TypeSlot.h).
    size_t TypeSlot() const { return m_TypeSlot; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* AddComponent();

    // Frame hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}

    // Called on the copy right after an entity tree has been cloned (Refs already remapped).
    virtual void OnCloned() {}
    // Declares the references this component needs set (see Wiring.h); checked when content is built.
    virtual void DeclareWiring(Wiring& /*wiring*/) const {}

    // Components come from the engine's slabs (Slabs.h), so the per-frame update loop walks
    // memory that lies close together.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

private:
    friend class World;
    friend class Entity;
    Entity* m_Entity = nullptr;
    size_t m_IndexInEntity = 0;
    size_t m_TypeSlot = static_cast<size_t>(-1);
    int m_Order = 0;
    unsigned m_Hooks = 0;  // which of Update/LateUpdate/FixedUpdate the type overrides
    bool m_Registered = false;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Live = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_Runs = false;  // live, started and not pending destruction: gets updates
    std::unique_ptr<Component> (*m_Cloner)(const Component&) = nullptr;
};

// A component that can host routines (coroutines stepped by the frame loop).
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o) {}  // running routines are not copied
    ~Behaviour() override;

    // Runs the routine up to its first wait, then once per frame until it ends. Refused (logged)
    // when the entity is inactive. The routine ends when stopped, when this behaviour is
    // destroyed, or when its entity is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `fn` after `delay` seconds of game time, under a name that CancelInvoke can cancel.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

private:
    struct PendingInvoke {
        std::string name;
        RoutineHandle routine;
    };
    Routine InvokeRoutine(std::string name, float delay, std::function<void()> fn);
    std::vector<PendingInvoke> m_Invokes;
};

// A component type that needs others on its entity declares them:
//   using RequiredComponents = Engine::Requires<Curve, CurveMath>;
// AddComponent adds the missing ones first (in the order given), so they exist when it wakes.
template <class... Ts>
struct Requires {};

namespace detail {
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::c_ExecutionOrder; })
        return T::c_ExecutionOrder;
    else
        return 0;
}
template <class T>
constexpr unsigned HooksOf() {
    unsigned h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= 1u;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= 2u;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= 4u;
    return h;
}
template <class T>
std::unique_ptr<Component> CloneOf(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>)
        return std::make_unique<T>(static_cast<const T&>(c));
    else
        return nullptr;
}
}  // namespace detail

}  // namespace Korvan::Engine
