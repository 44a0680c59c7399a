/*
 * Hands out a renderer's materials either as assigned or as private copies made on first access,
 * keeping the m_Own flags parallel to m_Materials so that a slot is copied once per assignment.
 */
#include "platform/engine/MeshRenderer.h"

namespace Korvan::Engine {

// The flags start false because the copied pointers still refer to the original's materials,
// including its own copies.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), m_Mesh(o.m_Mesh), m_Materials(o.m_Materials), m_Own(o.m_Materials.size(), false),
      m_ShadowCastingMode(o.m_ShadowCastingMode), m_ReceiveShadows(o.m_ReceiveShadows) {}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials.front(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_Materials.empty()) {
        m_Materials.push_back(std::move(material));
        m_Own.push_back(false);
    } else {
        m_Materials.front() = std::move(material);
        m_Own.front() = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_Materials = std::move(materials);
    m_Own.assign(m_Materials.size(), false);
}

void MeshRenderer::MakeOwn(size_t slot) {
    // Copying a slot twice would detach materials already handed out and turn "Rock (Instance)"
    // into "Rock (Instance) (Instance)".
    if (m_Own[slot] || !m_Materials[slot]) return;
    auto copy = std::make_shared<Material>(*m_Materials[slot]);
    copy->SetName(copy->name() + " (Instance)");
    m_Materials[slot] = std::move(copy);
    m_Own[slot] = true;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (m_Materials.empty()) return nullptr;
    MakeOwn(0);
    return m_Materials.front();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < m_Materials.size(); ++i) MakeOwn(i);
    return m_Materials;
}

}  // namespace Korvan::Engine
