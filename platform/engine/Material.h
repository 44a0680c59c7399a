#pragma once
// A material: colour, named float properties (e.g. "_Outline") and texture offsets by index.
// Materials are assets shared through std::shared_ptr; a renderer that changes its own look
// works on a copy (MeshRenderer::material()). The renderer reads them when it draws.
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

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }

    bool HasFloat(std::string_view property) const;
    // 0 for a property the material does not have.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    // (0, 0) for a texture index beyond those set; a negative index is an ArgumentException.
    Vector2 GetTextureOffset(int textureIndex = 0) const;
    void SetTextureOffset(int textureIndex, Vector2 offset);
    int TextureCount() const { return static_cast<int>(m_TextureOffsets.size()); }

private:
    std::string m_Name;
    Color m_Color = Color::White();
    std::vector<std::pair<std::string, float>> m_Floats;
    std::vector<Vector2> m_TextureOffsets;
};

}  // namespace Korvan::Engine
