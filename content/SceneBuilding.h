#pragma once
// Small builders the content's scenes and templates are made with.
#include <memory>
#include <string>

#include "platform/engine/Entity.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"

namespace Korvan::Content {

// `gloss`: the strength of the material's highlight ("_Gloss"; 0 none).
std::shared_ptr<Engine::Material> MakeMaterial(std::string name, Engine::Color color, float outline = 0.0f, float gloss = 0.0f);
Engine::MeshRenderer* AddMesh(Engine::Entity& e, const std::string& mesh, std::shared_ptr<Engine::Material> material);
Engine::Entity* Child(Engine::Entity& parent, std::string name, Engine::Vector3 localPosition = {});

}  // namespace Korvan::Content
