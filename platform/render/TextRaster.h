#pragma once
// Text through SDL2_ttf in DejaVu Sans Bold: strings rasterised into textures, cached by string
// and pixel size, dropped when unused for a while. Needs a current GL context.
//
// Light text is drawn white inside a dark outline (OutlineColor, about a thirteenth of the size
// thick), so it reads on any backdrop: the text's colour tints both, and the glyph's edge meets
// its own outline, never the scene. Dark text (on light panels) gets none: a dark rim would only
// smudge it.
//
// Sprite tags ("<sprite index=N>", <sprite="asset" index=N>, see RichTextSprites.h) draw their
// sprite in the line when the atlas is known; otherwise the digit N for N in 0..9 stands in, and
// nothing for other indices. Any other <tag> is left out.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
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

    // The outline's colour before the text's tint, and its thickness in pixels at a size.
    static Engine::Color OutlineColor() { return {0.06f, 0.08f, 0.16f, 1.0f}; }
    static int OutlineWidth(int pixelSize);
    // Whether text of this colour is outlined: light text is.
    static bool Outlines(Engine::Color textColor);

    // A string rasterised on the CPU (no GL needed): RGBA8, rows from the top, the outline
    // included in the size.
    struct Pixels {
        int width = 0, height = 0;
        int lineHeight = 0;  // the font's line height at this size, without the outline
        std::vector<uint8_t> rgba;
    };
    // Empty for an empty or undrawable string.
    Pixels Rasterize(const std::string& visibleText, int pixelSize, bool outlined = true);
    // The size a requested height is drawn at.
    static int SnapSize(float pixelHeight);

    struct Line {
        const GpuTexture* texture = nullptr;  // white text on transparent, rows from the top
        int width = 0, height = 0;            // pixels
        int lineHeight = 0;                   // the font's line height at this size
    };
    // Null for an empty or undrawable string. `pixelHeight` is snapped to a few sizes. Sprite
    // tags draw from `sprites` (none: digits stand in); a line with sprites has no outline.
    const Line* Get(const std::string& text, float pixelHeight, bool outlined = true,
                    const Engine::RichTextSprites* sprites = nullptr);
    // Drops textures unused for a few seconds' worth of frames.
    void EndFrame();
    size_t CachedCount() const { return m_Cache.size(); }

private:
    _TTF_Font* Font(int size);
    // A line of text runs and sprites side by side, one line high; null when none of its sprites
    // is found (the plain raster's stand-in digits serve then).
    using CacheKey = std::tuple<std::string, int, bool>;  // text, pixel size, outlined
    const Line* GetWithSprites(CacheKey key, _TTF_Font* font, const Engine::RichTextSprites& sprites);
    struct Entry {
        GpuTexture texture;
        Line line;
        unsigned lastUsed = 0;
        uint64_t spriteVersion = 0;  // of the sprites drawn in it; 0: none
    };
    bool m_Available = false;
    std::filesystem::path m_FontPath;
    std::map<int, _TTF_Font*> m_Fonts;
    std::map<CacheKey, std::unique_ptr<Entry>> m_Cache;
    unsigned m_Frame = 0;
};

}  // namespace Korvan::Render
