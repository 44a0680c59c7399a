#pragma once
// Sprites inside rich text. A text's sprite tags name an atlas and a sprite in it:
//   <sprite index=3>               sprite 3 of the default atlas
//   <sprite="Digits" index=3>      sprite 3 of the atlas "Digits" (also <sprite=Digits index=3>)
//   <sprite name="star">           the sprite "star" of the default atlas (with ="Asset" likewise)
// ParseRichText splits a text into plain runs and sprite runs; the world's RichTextSprites holds
// the atlases the tags name, and the text raster draws the sprites it finds in the line.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/SpriteAtlas.h"

namespace Korvan::Render {

struct RichTextRun {
    bool isSprite = false;
    // Plain text; for a sprite what stands in for it when it is not found (the digit of an
    // index 0 ... 9, else nothing).
    std::string text;
    std::string asset;       // the atlas named; empty: the default one
    int index = -1;          // the sprite's place in the atlas; -1 when it is named
    std::string spriteName;  // the sprite's name, when named
};

// Runs in text order; tags other than sprite tags are left out, a '<' without a closing '>' is
// text. A sprite tag with neither a valid index nor a name is left out.
std::vector<RichTextRun> ParseRichText(std::string_view richText);

}  // namespace Korvan::Render

namespace Korvan::Engine {

class RichTextSprites {
public:
    // The current world's (created on first use).
    static RichTextSprites& Get() { return World::Current().Context<RichTextSprites>(); }

    // Makes `atlas` the one that tags naming it ("<sprite=\"name\" ...>") draw from.
    void Add(std::shared_ptr<SpriteAtlas> atlas);
    // The atlas of tags without a name.
    void SetDefault(std::shared_ptr<SpriteAtlas> atlas);
    // The sprite a run shows; null for a plain run or when the atlas or sprite is missing.
    std::shared_ptr<Sprite> Find(const Render::RichTextRun& run) const;
    // Moves on every change, so drawn lines know to draw again.
    uint64_t version() const { return m_Version; }

private:
    friend struct ContextAccess;
    RichTextSprites() = default;
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> m_Atlases;
    std::shared_ptr<SpriteAtlas> m_Default;
    uint64_t m_Version = 1;
};

}  // namespace Korvan::Engine
