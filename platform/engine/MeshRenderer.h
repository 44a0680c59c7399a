#pragma once
// Draws a mesh with its materials (the drawing itself belongs to the renderer).
//
// sharedMaterial(s) are the assets as assigned, possibly used by many renderers. material(s)
// are this renderer's own copies: the first access copies each shared material that is not yet
// the renderer's own, so changing them changes this renderer only. A cloned renderer shares
// the original's materials and makes its own copies on its first access.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace Korvan::Engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o);

    // Name of the mesh to draw (the renderer looks it up).
    const std::string& mesh() const { return m_Mesh; }
    void SetMesh(std::string mesh) { m_Mesh = std::move(mesh); }

    // The first material (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_Materials; }
    // Replaces the first material (adds one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The renderer's own copy of the first material (null when there is none).
    std::shared_ptr<Material> material();
    // The renderer's own copies of all its materials.
    const std::vector<std::shared_ptr<Material>>& materials();

    // Kept for the scene's description; the renderer draws no shadows.
    ShadowCastingMode shadowCastingMode() const { return m_ShadowCastingMode; }
    void SetShadowCastingMode(ShadowCastingMode mode) { m_ShadowCastingMode = mode; }
    bool receiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

private:
    void MakeOwn(size_t slot);

    std::string m_Mesh;
    std::vector<std::shared_ptr<Material>> m_Materials;
    std::vector<bool> m_Own;  // per slot: the material is this renderer's copy
    ShadowCastingMode m_ShadowCastingMode = ShadowCastingMode::On;
    bool m_ReceiveShadows = true;
};

}  // namespace Korvan::Engine
