/*
 * Stores a material's named floats in a flat list searched in order, and its texture offsets in a
 * vector that grows on demand. Both ways of setting a float end in one find-or-append step, whose
 * index a slot can remember together with the layout number. Assigning over a material changes
 * that number, so remembered indices are looked up again.
 */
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

// Appends only when no entry has the name, so names stay unique and existing indices never shift.
size_t Material::PutFloat(std::string_view property, float value) {
    for (size_t i = 0; i < m_Floats.size(); ++i)
        if (m_Floats[i].first == property) {
            m_Floats[i].second = value;
            return i;
        }
    m_Floats.emplace_back(std::string(property), value);
    return m_Floats.size() - 1;
}

void Material::SetFloat(std::string_view property, float value) { PutFloat(property, value); }

void Material::SetFloatResolving(FloatSlot& slot, std::string_view property, float value) {
    slot = {static_cast<uint32_t>(PutFloat(property, value)), m_Layout};
}

Material& Material::operator=(const Material& other) {
    if (this != &other) {
        m_Name = other.m_Name;
        m_Color = other.m_Color;
        m_Floats = other.m_Floats;
        m_TextureOffsets = other.m_TextureOffsets;
        // The copied list may hold other properties at the same indices, so an old slot could
        // otherwise write to the wrong one.
        ++m_Layout;
    }
    return *this;
}

Material& Material::operator=(Material&& other) noexcept {
    if (this != &other) {
        m_Name = std::move(other.m_Name);
        m_Color = other.m_Color;
        m_Floats = std::move(other.m_Floats);
        m_TextureOffsets = std::move(other.m_TextureOffsets);
        ++m_Layout;
        // The source gave its list away, so its slots must be looked up again too.
        ++other.m_Layout;
    }
    return *this;
}

Vector2 Material::GetTextureOffset(int textureIndex) const {
    CheckTextureIndex(textureIndex);
    return static_cast<size_t>(textureIndex) < m_TextureOffsets.size() ? m_TextureOffsets[static_cast<size_t>(textureIndex)] : Vector2{};
}

void Material::SetTextureOffset(int textureIndex, Vector2 offset) {
    CheckTextureIndex(textureIndex);
    // Setting index 3 on an empty material makes four entries, the first three (0, 0).
    if (static_cast<size_t>(textureIndex) >= m_TextureOffsets.size()) m_TextureOffsets.resize(static_cast<size_t>(textureIndex) + 1);
    m_TextureOffsets[static_cast<size_t>(textureIndex)] = offset;
}

}  // namespace Korvan::Engine
