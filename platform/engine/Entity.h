#pragma once
// A scene object: a name, a layer, an active flag, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Slabs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeSlot.h"

namespace Korvan::Engine {

class Entity : public Object {
public:
    // Creates an entity in the active scene (or under `parent`), active, with a transform.
    static Entity* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // A clone makes dozens at once: they come from the engine's slabs (Slabs.h).
    static void* operator new(std::size_t size) { return Slabs::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Slabs::Free(p, size); }

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    // Marked as never moving (the renderer and physics may treat it as fixed scenery).
    bool IsStatic() const { return m_Static; }
    void SetStatic(bool isStatic) { m_Static = isStatic; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_Transform; }
    int SceneHandle() const { return m_Scene; }
    // The world that created this entity and owns it.
    World& GetWorld() const { return *m_World; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (requires { typename T::RequiredComponents; }) AddMissing(typename T::RequiredComponents{});
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), detail::c_TypeSlot<T>, detail::ExecutionOrderOf<T>(), detail::HooksOf<T>(), &detail::CloneOf<T>);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            // The last answer is kept: components only join at the end, so the first match stays
            // the first until it goes (made pending or deleted: then the world forgets it), and a
            // hit is two loads from this entity.
            const char* want = &detail::c_TypeTag<std::remove_const_t<T>>;
            if (m_LookupTag == want) [[likely]]
                return static_cast<T*>(m_LookupHit);
            for (const auto& c : m_Components)
                if (T* t = As<T>(c.get()); t && !c->IsDestroyPending()) {
                    m_LookupTag = want;
                    m_LookupHit = c.get();
                    return t;
                }
            return nullptr;
        } else {
            for (const auto& c : m_Components)
                if (T* t = As<T>(c.get()); t && !c->IsDestroyPending()) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_Components)
            if (T* t = As<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
        return out;
    }
    // `c` (a component of this world, or null) as a T, or null: what dynamic_cast answers, found
    // by the component's type slot; a T that is not a component type goes through dynamic_cast.
    template <class T>
    T* As(Component* c) const {
        if constexpr (!std::is_base_of_v<Component, T>) {
            return dynamic_cast<T*>(c);
        } else {
            if (!c) return nullptr;
            const size_t want = detail::c_TypeSlot<std::remove_const_t<T>>;
            if (c->m_TypeSlot == want) return static_cast<T*>(c);
            if constexpr (std::is_final_v<T>) {
                return nullptr;
            } else {
                const bool is = m_TypeMatches->Matches(c->m_TypeSlot, want, [c] { return dynamic_cast<T*>(c) != nullptr; });
                return is ? static_cast<T*>(c) : nullptr;
            }
        }
    }
    template <class T>
    const T* As(const Component* c) const {
        return As<const T>(const_cast<Component*>(c));
    }
    // Depth first through this entity and its descendants; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const Entity& e) {
            if (!found) found = e.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const Entity& e) {
            for (T* t : e.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const;

    // In order of attachment. A slot may be empty (null) where a component was destroyed: holes
    // are closed now and then rather than on every removal, so that removing one of many
    // components (the timers on their host) costs the same as removing one of few.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

private:
    friend class World;
    friend class Transform;
    Entity() = default;

    template <class... Ts>
    void AddMissing(Requires<Ts...>) {
        ((GetComponent<Ts>() ? void() : void(AddComponent<Ts>())), ...);
    }

    void ForgetLookup() const {
        m_LookupTag = nullptr;
        m_LookupHit = nullptr;
    }
    void Attach(std::unique_ptr<Component> c, size_t typeSlot, int order, unsigned hooks,
                std::unique_ptr<Component> (*cloner)(const Component&));
    template <class F>
    void Walk(bool includeInactive, F&& f) const;

    World* m_World = nullptr;
    ComponentTypeMatches* m_TypeMatches = nullptr;  // the world's
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_Static = false;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    int m_Scene = -1;
    size_t m_WorldIndex = 0;
    size_t m_ComponentHoles = 0;
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    // The last GetComponent answer: the asked type and the component found.
    mutable const char* m_LookupTag = nullptr;  // the asked type's c_TypeTag
    mutable Component* m_LookupHit = nullptr;
};

template <class F>
void Entity::Walk(bool includeInactive, F&& f) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    if (!f(*this)) return;
    for (Transform* child : m_Transform->Children()) {
        child->GetEntity().Walk(includeInactive, f);
    }
}

template <class T>
T* Entity::GetComponentInParent() const {
    for (const Transform* t = m_Transform; t; t = t->Parent())
        if (T* c = t->GetEntity().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_Entity->GetComponent<T>();
}
template <class T>
T* Component::AddComponent() {
    return m_Entity->AddComponent<T>();
}

}  // namespace Korvan::Engine
