#pragma once
// A material: colour, named float properties (e.g. "_Outline") and texture offsets by index.
// Materials are assets shared through std::shared_ptr; a renderer that changes its own look
// works on a copy (MeshRenderer::material()). The renderer reads them when it draws.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace Korvan::Engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : m_Name(std::move(name)) {}
    Material(const Material&) = default;
    Material(Material&&) = default;
    // Assigning over a material may move its properties about: it turns the slots it gave out stale.
    Material& operator=(const Material& other);
    Material& operator=(Material&& other) noexcept;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }

    bool HasFloat(std::string_view property) const;
    // 0 for a property the material does not have.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    // Where a float property sits, for a writer that sets the same one every frame (a tween) and
    // would otherwise search the names each time. Resolved by the first SetFloat through it, which
    // adds a missing property as SetFloat does; after that a write is an index. Properties are
    // never removed, so a slot stays good for the material that filled it until that material is
    // assigned over (the layout number tells). A slot belongs to one material: hand it to no other.
    struct FloatSlot {
        uint32_t index = UINT32_MAX;
        uint32_t layout = 0;
    };
    void SetFloat(FloatSlot& slot, std::string_view property, float value) {
        if (slot.layout == m_Layout && slot.index < m_Floats.size()) {
            m_Floats[slot.index].second = value;
            return;
        }
        SetFloatResolving(slot, property, value);
    }

    // (0, 0) for a texture index beyond those set; a negative index is an ArgumentException.
    Vector2 GetTextureOffset(int textureIndex = 0) const;
    void SetTextureOffset(int textureIndex, Vector2 offset);
    int TextureCount() const { return static_cast<int>(m_TextureOffsets.size()); }

private:
    // Sets the property, adding it when missing; answers where it sits.
    size_t PutFloat(std::string_view property, float value);
    void SetFloatResolving(FloatSlot& slot, std::string_view property, float value);

    std::string m_Name;
    Color m_Color = Color::White();
    std::vector<std::pair<std::string, float>> m_Floats;
    std::vector<Vector2> m_TextureOffsets;
    uint32_t m_Layout = 0;  // counts assignments over this material
};

}  // namespace Korvan::Engine
