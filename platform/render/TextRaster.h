#pragma once
// Text through SDL2_ttf in DejaVu Sans Bold: strings rasterised into textures, cached by string
// and pixel size, dropped when unused for a while. Needs a current GL context.
//
// Sprite tags ("<sprite index=N>", <sprite="asset" index=N>, see RichTextSprites.h) draw their
// sprite in the line when the atlas is known; otherwise the digit N for N in 0..9 stands in, and
// nothing for other indices. Any other <tag> is left out.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/GlResources.h"

struct _TTF_Font;

namespace Korvan::Engine {
class RichTextSprites;
}

namespace Korvan::Render {

class TextRaster {
public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Where the font file is looked for, first match wins: $KORVAN_FONT, then Debian's
    // fonts-dejavu-core location, then a few other common font folders.
    static std::filesystem::path FindFont();
    // The drawable text of a string with rich-text tags.
    static std::string VisibleText(std::string_view richText);

    // False (logged once, with the places searched) when no font file was found.
    bool Available() const { return m_Available; }

    struct Line {
        const GpuTexture* texture = nullptr;  // white text on transparent, rows from the top
        int width = 0, height = 0;            // pixels
        int lineHeight = 0;                   // the font's line height at this size
    };
    // Null for an empty or undrawable string. `pixelHeight` is snapped to a few sizes. Sprite
    // tags draw from `sprites` (none: digits stand in).
    const Line* Get(const std::string& text, float pixelHeight, const Engine::RichTextSprites* sprites = nullptr);
    // Drops textures unused for a few seconds' worth of frames.
    void EndFrame();
    size_t CachedCount() const { return m_Cache.size(); }

private:
    _TTF_Font* Font(int size);
    // A line of text runs and sprites side by side, one line high; null when none of its sprites
    // is found (the plain raster's stand-in digits serve then).
    const Line* GetWithSprites(std::pair<std::string, int> key, _TTF_Font* font, const Engine::RichTextSprites& sprites);
    struct Entry {
        GpuTexture texture;
        Line line;
        unsigned lastUsed = 0;
        uint64_t spriteVersion = 0;  // of the sprites drawn in it; 0: none
    };
    bool m_Available = false;
    std::filesystem::path m_FontPath;
    std::map<int, _TTF_Font*> m_Fonts;
    std::map<std::pair<std::string, int>, std::unique_ptr<Entry>> m_Cache;
    unsigned m_Frame = 0;
};

}  // namespace Korvan::Render
