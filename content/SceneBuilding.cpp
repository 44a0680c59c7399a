/*
 * Bundles the engine calls for making a material, putting a mesh on an entity and creating a
 * positioned child.
 */
#include "content/SceneBuilding.h"

namespace Korvan::Content {

std::shared_ptr<Engine::Material> MakeMaterial(std::string name, Engine::Color color, float outline, float gloss) {
    auto m = std::make_shared<Engine::Material>(std::move(name));
    m->SetColor(color);
    m->SetFloat("_Outline", outline);
    // At zero or below the property is left unset on the material, not written as 0.
    if (gloss > 0) m->SetFloat("_Gloss", gloss);
    return m;
}

Engine::MeshRenderer* AddMesh(Engine::Entity& e, const std::string& mesh, std::shared_ptr<Engine::Material> material) {
    auto* r = e.AddComponent<Engine::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

Engine::Entity* Child(Engine::Entity& parent, std::string name, Engine::Vector3 localPosition) {
    // The parent is given at creation, so the position set next is relative to it.
    Engine::Entity* e = Engine::Entity::Create(std::move(name), &parent.GetTransform());
    e->GetTransform().SetLocalPosition(localPosition);
    return e;
}

}  // namespace Korvan::Content
