/*
 * Turns strings into textures and keeps them while they are in use. Get snaps the height to a
 * fixed size and looks for the text, size and outline in the cache; on a miss it tries
 * GetWithSprites for text with sprite tags, and otherwise uploads what Rasterize draws. The
 * constructor must find a font and start SDL_ttf before anything is drawn. EndFrame advances the
 * frame count by which unused lines are dropped, so it has to be called once per frame.
 */
#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/render/RichTextSprites.h"

namespace Korvan::Render {
namespace {
constexpr const char* c_FontFile = "DejaVuSans-Bold.ttf";
// How many EndFrame calls a line may go unused before it is dropped.
constexpr unsigned c_KeepFrames = 180;

std::vector<std::filesystem::path> FontCandidates() {
    std::vector<std::filesystem::path> out;
    // The environment's font comes first, so it wins over the installed ones when it exists.
    if (const char* env = std::getenv("KORVAN_FONT"); env && *env) out.emplace_back(env);
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                            "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
        out.emplace_back(std::filesystem::path(dir) / c_FontFile);
    return out;
}

// Distance in pixels from each pixel to the nearest inked one (alpha at least half), by a
// two-pass chamfer over the 8 neighbours: within 8 % of the true distance, in time linear in the
// pixel count (a string is re-rasterised whenever it changes, e.g. each point of the score).
std::vector<float> DistanceToInk(const std::vector<uint8_t>& alpha, int w, int h) {
    constexpr float far = 1e9f, diagonal = 1.41421356f;
    std::vector<float> d(alpha.size());
    // With no ink at all the values stay near `far`, which the outline's clamp turns into 0.
    for (size_t i = 0; i < alpha.size(); ++i) d[i] = alpha[i] >= 128 ? 0.0f : far;
    auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
    // This pass carries distances right and down, reading only neighbours it has already visited.
    // A row with ink at x = 2 of 5 becomes far, far, 0, 1, 2.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + 1);
            if (y > 0) {
                v = std::min(v, at(x, y - 1) + 1);
                if (x > 0) v = std::min(v, at(x - 1, y - 1) + diagonal);
                if (x + 1 < w) v = std::min(v, at(x + 1, y - 1) + diagonal);
            }
        }
    // The reverse pass fills in the other directions, turning that row into 2, 1, 0, 1, 2. It must
    // run second, as it builds on the first pass's values.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + 1);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + 1);
                if (x + 1 < w) v = std::min(v, at(x + 1, y + 1) + diagonal);
                if (x > 0) v = std::min(v, at(x - 1, y + 1) + diagonal);
            }
        }
    return d;
}
}  // namespace

// Sizes the text is rasterised at, so a tweened scale does not make a texture per frame.
int TextRaster::SnapSize(float pixelHeight) {
    static constexpr std::array<int, 16> sizes{10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 160};
    // Takes the first size not below the height, so the table must stay ascending: 33 gives 40,
    // and anything above 160 gives 160.
    for (int s : sizes)
        if (static_cast<float>(s) >= pixelHeight) return s;
    return sizes.back();
}

// Size 32 gives 2 pixels and 160 gives 12; the lower bound keeps tiny sizes from losing the
// outline.
int TextRaster::OutlineWidth(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize / 13.0))); }

std::filesystem::path TextRaster::FindFont() {
    std::error_code ec;
    // With the error code, a path that cannot be examined is passed over instead of throwing.
    for (const auto& p : FontCandidates())
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

std::string TextRaster::VisibleText(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            out += s[i++];
            continue;
        }
        const size_t end = s.find('>', i);
        if (end == std::string_view::npos) {  // a lone '<' is text
            out += s.substr(i);
            break;
        }
        const std::string_view tag = s.substr(i + 1, end - i - 1);
        if (tag.starts_with("sprite")) {
            // The digit stands in for the sprite only when it is the last thing in the tag:
            // index=3 adds "3", index=12 adds nothing.
            const size_t at = tag.find("index=");
            if (at != std::string_view::npos) {
                const std::string_view digits = tag.substr(at + 6);
                if (digits.size() == 1 && digits[0] >= '0' && digits[0] <= '9') out += digits[0];
            }
        }
        i = end + 1;
    }
    return out;
}

TextRaster::TextRaster() {
    m_FontPath = FindFont();
    if (m_FontPath.empty()) {
        std::string where;
        for (const auto& p : FontCandidates()) where += "\n  " + p.string();
        Engine::Debug::LogError(std::string("Text is not drawn: the font ") + c_FontFile +
                                " was not found (install the package fonts-dejavu-core, or set KORVAN_FONT). Looked in:" +
                                where);
        return;
    }
    if (TTF_Init() != 0) {
        Engine::Debug::LogError(std::string("Text is not drawn: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    m_Available = true;
}

TextRaster::~TextRaster() {
    m_Cache.clear();
    // Fonts have to be closed before TTF_Quit shuts down the library they belong to.
    for (auto& [size, font] : m_Fonts) TTF_CloseFont(font);
    if (m_Available) TTF_Quit();
}

_TTF_Font* TextRaster::Font(int size) {
    if (auto it = m_Fonts.find(size); it != m_Fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(m_FontPath.c_str(), size);
    if (!f) {
        Engine::Debug::LogError("Text: the font " + m_FontPath.string() + " does not open: " + TTF_GetError());
        // Turns off later drawing too, so the error is not logged again for every text and frame.
        m_Available = false;
        return nullptr;
    }
    m_Fonts[size] = f;
    return f;
}

// Weighs the channels by perceived brightness: pure green (0.72) gets an outline, pure red (0.21)
// does not. Alpha plays no part.
bool TextRaster::Outlines(Engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b >= 0.35f; }

TextRaster::Pixels TextRaster::Rasterize(const std::string& visible, int size, bool outlined) {
    Pixels out;
    if (!m_Available || visible.empty()) return out;
    TTF_Font* font = Font(size);
    if (!font) return out;
    // A wrap width of 0 breaks lines only at newlines in the text.
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, visible.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!raw) return out;
    // This format has the bytes in the order R, G, B, A on every platform, so the coverage is byte
    // 3 of each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return out;
    // The glyphs' coverage, placed inside a margin wide enough for the outline.
    const int pad = outlined ? OutlineWidth(size) + 1 : 0;
    // The margin is one pixel more than the outline, for its fading edge: at size 32 it is 3, so
    // the picture grows by 6 each way.
    const int w = rgba->w + 2 * pad, h = rgba->h + 2 * pad;
    std::vector<uint8_t> ink(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < rgba->h; ++y) {
        // Steps by pitch, since a surface's rows may be longer than their pixels.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            ink[static_cast<size_t>(y + pad) * static_cast<size_t>(w) + static_cast<size_t>(x + pad)] = row[x * 4 + 3];
    }
    SDL_FreeSurface(rgba);
    // White glyphs over the outline ("over" with straight alpha); the outline fades out over its
    // last pixel so its edge is smooth.
    const std::vector<float> distance = DistanceToInk(ink, w, h);
    // Without an outline, -2 makes `edge` 0 everywhere, even on the ink. With a reach of 2, a
    // pixel at distance 2 is fully outline, one at 2.41 about 0.59, and one at 3 has none.
    const float reach = outlined ? static_cast<float>(OutlineWidth(size)) : -2.0f;
    const Engine::Color line = OutlineColor();
    out.width = w;
    out.height = h;
    out.lineHeight = TTF_FontHeight(font);
    out.rgba.resize(ink.size() * 4);
    for (size_t i = 0; i < ink.size(); ++i) {
        const float fill = static_cast<float>(ink[i]) / 255.0f;
        const float edge = std::clamp(reach + 1.0f - distance[i], 0.0f, 1.0f);
        const float a = fill + edge * (1.0f - fill);
        uint8_t* p = &out.rgba[i * 4];
        // Fully clear pixels are set here because the channel formula divides by `a`.
        if (a <= 0) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        const float under = edge * (1.0f - fill);
        // Dividing by `a` gives straight, not premultiplied, colour. With fill 0.5, edge 1 and an
        // outline channel of 0, `a` is 1 and the channel becomes 128.
        auto channel = [&](float outline) { return static_cast<uint8_t>(std::lround(255.0f * (fill + under * outline) / a)); };
        p[0] = channel(line.r);
        p[1] = channel(line.g);
        p[2] = channel(line.b);
        p[3] = static_cast<uint8_t>(std::lround(255.0f * a));
    }
    return out;
}

const TextRaster::Line* TextRaster::Get(const std::string& text, float pixelHeight, bool outlined,
                                        const Engine::RichTextSprites* sprites) {
    if (!m_Available || text.empty()) return nullptr;
    const int size = SnapSize(pixelHeight);
    // The key holds the raw text with its tags, so a hit needs no parsing.
    auto key = std::make_tuple(text, size, outlined);
    // Lines without sprite tags carry version 0, so a change of atlases does not redraw them; real
    // versions start at 1.
    const bool withSprites = sprites && text.find("<sprite") != std::string::npos;
    if (auto it = m_Cache.find(key); it != m_Cache.end()) {
        if (it->second->spriteVersion == (withSprites ? sprites->version() : 0)) {
            it->second->lastUsed = m_Frame;
            return &it->second->line;
        }
        // Frees the texture as well, so a Line pointer handed out earlier for this key is no
        // longer valid.
        m_Cache.erase(it);  // drawn with other sprites
    }
    // The key is passed as a copy because the plain path below still needs it when no sprite is
    // found and null comes back.
    if (withSprites)
        if (TTF_Font* font = Font(size))
            if (const Line* line = GetWithSprites(key, font, *sprites)) return line;
    const Pixels pixels = Rasterize(VisibleText(text), size, outlined);
    if (pixels.rgba.empty()) return nullptr;
    auto entry = std::make_unique<Entry>();
    entry->texture = GpuTexture(pixels.width, pixels.height, pixels.rgba.data(), false);
    // The line points at the texture inside its own entry. Entries live on the heap, so that
    // address holds when the pointer moves into the map.
    entry->line = {&entry->texture, pixels.width, pixels.height, pixels.lineHeight};
    entry->lastUsed = m_Frame;
    // Also set when the tags found no sprite, so the line is tried again once an atlas is added.
    entry->spriteVersion = withSprites ? sprites->version() : 0;
    const Line* line = &entry->line;
    m_Cache.emplace(std::move(key), std::move(entry));
    return line;
}

const TextRaster::Line* TextRaster::GetWithSprites(CacheKey key, TTF_Font* font,
                                                   const Engine::RichTextSprites& sprites) {
    const int lineHeight = TTF_FontHeight(font);
    // Holds either a text surface or a sprite. The surface is a raw pointer, so each way out of
    // this function must free it.
    struct Piece {
        SDL_Surface* text = nullptr;  // RGBA32
        std::shared_ptr<Engine::Sprite> sprite;
        int width = 0;
    };
    std::vector<Piece> pieces;
    bool anySprite = false;
    int width = 0;
    for (const RichTextRun& run : ParseRichText(std::get<0>(key))) {
        Piece piece;
        if ((piece.sprite = sprites.Find(run))) {
            // One line high, its own aspect kept.
            piece.width = std::max(1, lineHeight * piece.sprite->width() / piece.sprite->height());
            anySprite = true;
        } else if (!run.text.empty()) {
            SDL_Surface* raw = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            piece.text = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            // Freeing a null surface does nothing, so a failed render needs no check of its own.
            SDL_FreeSurface(raw);
            if (!piece.text) continue;
            piece.width = piece.text->w;
        } else {
            continue;
        }
        width += piece.width;
        pieces.push_back(std::move(piece));
    }
    // Null sends Get to the plain path, so the surfaces made so far are released here.
    if (!anySprite || width <= 0) {
        for (Piece& p : pieces) SDL_FreeSurface(p.text);
        return nullptr;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    // Starts fully transparent, which is what remains below a text surface shorter than the line.
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(lineHeight), 0);
    int x0 = 0;
    for (Piece& p : pieces) {
        for (int y = 0; y < lineHeight; ++y) {
            uint8_t* row = &pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4];
            if (p.text) {
                if (y >= p.text->h) continue;
                std::memcpy(row, static_cast<const uint8_t*>(p.text->pixels) + static_cast<ptrdiff_t>(y) * p.text->pitch,
                            static_cast<size_t>(std::min(p.width, p.text->w)) * 4);
                continue;
            }
            // Nearest texel: sprite rows are stored from the top, like the line.
            const Engine::Sprite& s = *p.sprite;
            // Scales the row by integer division: for a sprite 30 high on a line of 40, row 4
            // reads sprite row 3 and row 39 reads row 29.
            const int sy = std::min(s.height() - 1, y * s.height() / lineHeight);
            for (int x = 0; x < p.width; ++x) {
                const int sx = std::min(s.width() - 1, x * s.width() / p.width);
                std::memcpy(row + static_cast<size_t>(x) * 4,
                            &s.pixels()[(static_cast<size_t>(sy) * static_cast<size_t>(s.width()) + static_cast<size_t>(sx)) * 4], 4);
            }
        }
        x0 += p.width;
        // Null for a sprite piece, where this does nothing.
        SDL_FreeSurface(p.text);
    }
    auto entry = std::make_unique<Entry>();
    entry->texture = GpuTexture(width, lineHeight, pixels.data(), false);
    entry->line = {&entry->texture, width, lineHeight, lineHeight};
    entry->lastUsed = m_Frame;
    entry->spriteVersion = sprites.version();
    // Taken before the entry is moved into the map, after which `entry` is null.
    const Line* line = &entry->line;
    m_Cache.emplace(std::move(key), std::move(entry));
    return line;
}

void TextRaster::EndFrame() {
    ++m_Frame;
    // A line last used in frame 10 is still kept at frame 190 and goes at 191. Pointers from Get
    // should therefore not be held across frames without asking again.
    std::erase_if(m_Cache, [&](const auto& kv) { return m_Frame - kv.second->lastUsed > c_KeepFrames; });
}

}  // namespace Korvan::Render
