/*
 * Creates entities and handles the changes to them that their world must hear about. Layer and
 * active changes are stored first and then reported, and a call that changes nothing reports
 * nothing. Attach fills in a component's bookkeeping before the world sees it.
 */
#include "platform/engine/Entity.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {

Entity* Entity::Create(std::string name, Transform* parent) {
    World& world = parent ? parent->GetEntity().GetWorld() : World::Current();
    return world.CreateEntity(std::move(name), parent);
}

Entity::~Entity() {
    // Components go in reverse order of attachment; the transform (attached first) goes last.
    while (!m_Components.empty()) {
        // Repeated for each component, because a destructor that calls GetComponent can fill the
        // cache again.
        ForgetLookup();
        m_Components.pop_back();
    }
    ForgetLookup();
}

void Entity::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    if (layer == m_Layer) return;
    m_Layer = layer;
    m_World->NoteLayerChange();
}

void Entity::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    m_World->OnActiveChanged(*this);
}

void Entity::Attach(std::unique_ptr<Component> c, size_t typeSlot, int order, unsigned hooks,
                    std::unique_ptr<Component> (*cloner)(const Component&)) {
    Component& ref = *c;
    ref.m_Entity = this;
    ref.m_TypeSlot = typeSlot;
    ref.m_Order = order;
    ref.m_Hooks = hooks;
    ref.m_Cloner = cloner;
    // Read before the push, so it is the slot the component is about to take.
    ref.m_IndexInEntity = m_Components.size();
    m_Components.push_back(std::move(c));
    m_World->OnComponentAttached(ref);
}

}  // namespace Korvan::Engine
