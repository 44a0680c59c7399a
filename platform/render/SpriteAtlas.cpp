/*
 * Keeps sprites in the order added and finds one by a linear search; the constructor also goes
 * through Add, whose null check lets GetSprite read names unchecked.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/engine/Exception.h"

namespace Korvan::Engine {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites) : m_Name(std::move(name)) {
    for (auto& s : sprites) Add(std::move(s));
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    // The size before the append is the refused sprite's position, counted from 0.
    if (!sprite)
        throw ArgumentException("Sprite atlas \"" + m_Name + "\" got no sprite at position " + std::to_string(m_Sprites.size()),
                                "sprite");
    m_Sprites.push_back(std::move(sprite));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    for (const auto& s : m_Sprites)
        if (s->name() == spriteName) return s;
    return nullptr;
}

}  // namespace Korvan::Engine
