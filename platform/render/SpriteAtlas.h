#pragma once
// A sprite atlas: named sprites packed together, found by name or taken in packing order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"

namespace Korvan::Engine {

class SpriteAtlas {
public:
    // Throws ArgumentException for a null sprite, naming the atlas and the position.
    explicit SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites = {});

    const std::string& name() const { return m_Name; }
    int spriteCount() const { return static_cast<int>(m_Sprites.size()); }
    // Every sprite, in packing order.
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return m_Sprites; }
    // The first sprite of that name; null when none has it.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    // Appends a sprite (ArgumentException for null).
    void Add(std::shared_ptr<Sprite> sprite);

private:
    std::string m_Name;
    std::vector<std::shared_ptr<Sprite>> m_Sprites;
};

}  // namespace Korvan::Engine
