/*
 * Walks an entity tree, lets each component declare its wiring and collects the problems as text.
 * Check makes a new Wiring per component, so messages of one component never mix with those of
 * another.
 */
#include "platform/engine/Wiring.h"

#include <typeinfo>

#include "platform/engine/Entity.h"
#include "platform/engine/TypeName.h"

namespace Korvan::Engine {

namespace {
std::string PathOf(const Entity& e, const Entity& root) {
    std::string path = e.Name();
    // Stops below the root, so a grandchild gives "Child/Grandchild" without the root's name.
    for (Transform* p = e.GetTransform().Parent(); p && &p->GetEntity() != &root; p = p->Parent())
        path = p->GetEntity().Name() + "/" + path;
    return path;
}

void Check(const Entity& e, const Entity& root, std::string_view where, std::vector<std::string>& problems) {
    for (const auto& c : e.Components()) {
        // Removed components leave null holes in the list.
        if (!c || c->IsDestroyPending()) continue;
        Wiring w;
        w.Begin(typeid(*c));
        c->DeclareWiring(w);
        if (w.Missing().empty() && w.Broken().empty()) continue;
        const std::string on = &e == &root ? std::string() : " (on '" + PathOf(e, root) + "')";
        for (const std::string& field : w.Missing()) problems.push_back(std::string(where) + ": " + field + " is not set" + on);
        for (const std::string& rule : w.Broken()) problems.push_back(std::string(where) + ": " + rule + on);
    }
    for (Transform* child : e.GetTransform().Children()) Check(child->GetEntity(), root, where, problems);
}
}  // namespace

const std::string& Wiring::Owner() {
    // The pointer is cleared after the first naming, so later problems of the same component reuse
    // the stored name.
    if (m_OwnerType) {
        m_Owner = SimpleName(DemangledName(*m_OwnerType));
        m_OwnerType = nullptr;
    }
    return m_Owner;
}

std::vector<std::string> CheckWiring(const Entity& root, std::string_view where) {
    std::vector<std::string> problems;
    Check(root, root, where, problems);
    return problems;
}

}  // namespace Korvan::Engine
