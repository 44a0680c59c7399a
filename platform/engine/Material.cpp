#include "platform/engine/Material.h"

#include "platform/engine/Exception.h"

namespace Korvan::Engine {
namespace {
void CheckTextureIndex(int textureIndex) {
    if (textureIndex < 0)
        throw ArgumentException("A material's texture index must be zero or more, not " + std::to_string(textureIndex), "textureIndex");
}
}  // namespace

bool Material::HasFloat(std::string_view property) const {
    for (const auto& [name, value] : m_Floats)
        if (name == property) return true;
    return false;
}

float Material::GetFloat(std::string_view property) const {
    for (const auto& [name, value] : m_Floats)
        if (name == property) return value;
    return 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [name, v] : m_Floats)
        if (name == property) {
            v = value;
            return;
        }
    m_Floats.emplace_back(std::string(property), value);
}

Vector2 Material::GetTextureOffset(int textureIndex) const {
    CheckTextureIndex(textureIndex);
    return static_cast<size_t>(textureIndex) < m_TextureOffsets.size() ? m_TextureOffsets[static_cast<size_t>(textureIndex)] : Vector2{};
}

void Material::SetTextureOffset(int textureIndex, Vector2 offset) {
    CheckTextureIndex(textureIndex);
    if (static_cast<size_t>(textureIndex) >= m_TextureOffsets.size()) m_TextureOffsets.resize(static_cast<size_t>(textureIndex) + 1);
    m_TextureOffsets[static_cast<size_t>(textureIndex)] = offset;
}

}  // namespace Korvan::Engine
