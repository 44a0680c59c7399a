// Textures, PNG decoding and encoding, sprite atlases and the rich-text sprite tags, without GL.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/PngReader.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RichTextSprites.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture2D.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;
using Render::ImageDecodeException;

// 3 x 2 pixels, every one different, one half transparent.
Texture2D Pattern() {
    // Red runs 0, 0.5, 1 from left to right and green 0, 1 from bottom to top, so a swapped axis
    // or flipped row changes the pixels. The alpha of 0.5 is 127.5 in bytes and is stored as 128.
    Texture2D t(3, 2, "Pattern");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t.SetPixel(x, y, {x / 2.0f, y * 1.0f, 0.2f, x == 1 && y == 1 ? 0.5f : 1.0f});
    return t;
}

TEST(TextureTest, PixelsSurviveAPngRoundTrip) {
    const Texture2D original = Pattern();
    // Starts at another size, so the width and height below must come from the image.
    Texture2D loaded(1, 1);
    loaded.LoadImage(original.EncodeToPNG(), "pattern.png");
    ASSERT_EQ(loaded.width(), 3);
    ASSERT_EQ(loaded.height(), 2);
    EXPECT_EQ(loaded.pixels(), original.pixels());
    // Bottom-left addressing: (0, 0) is the bottom row, stored last.
    EXPECT_NEAR(loaded.GetPixel(2, 0).r, 1.0f, 1e-6f);
    EXPECT_NEAR(loaded.GetPixel(2, 1).g, 1.0f, 1e-6f);
    EXPECT_NEAR(loaded.GetPixel(1, 1).a, 128 / 255.0f, 1e-6f);
}

TEST(TextureTest, DamagedBytesAreRefusedNamingTheirSourceAndKeepTheTexture) {
    const std::vector<uint8_t> good = Pattern().EncodeToPNG();
    std::vector<uint8_t> badCrc = good;
    // The PNG signature takes bytes 0 to 7, the chunk's length and type 8 to 15 and the width 16
    // to 19, so byte 20 is the first byte of the height.
    badCrc[20] ^= 0xFF;  // inside the header chunk: its checksum no longer matches
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"header checksum", badCrc},
    };
    for (const Case& c : cases) {
        // Starting from a known picture shows that a failed load leaves the old pixels in place,
        // so decoding has to succeed before anything is replaced.
        Texture2D t = Pattern();
        try {
            t.LoadImage(c.bytes, "levels/damaged.png");
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const ImageDecodeException& e) {
            EXPECT_NE(std::string(e.what()).find("levels/damaged.png"), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(t.pixels(), Pattern().pixels()) << c.what;
    }
}

TEST(TextureTest, ASizeBelowOnePixelIsRefused) {
    EXPECT_THROW(Texture2D(0, 4), ArgumentException);
    // Two by two pixels need 16 bytes of RGBA. A buffer of the wrong size gives an empty result
    // here, not an exception.
    EXPECT_TRUE(Render::EncodePng(2, 2, std::vector<uint8_t>(3)).empty());
}

TEST(PngWriterTest, EncodedFramesDecodeToTheirPixels) {
    // From one pixel to a full frame, through libpng: the row filter against the row above, the
    // chunk lengths and checksums all have to be right for the pixels to come back; so do the
    // joins of the strips a large frame is compressed in (one, two, three and four of them).
    struct Case {
        // The raw sizes run from 4 bytes to 2,073,600 (540 x 960 x 4). The last case has odd
        // dimensions, with rows of 1204 bytes.
        int width, height;
    } cases[] = {{1, 1}, {7, 3}, {256, 700}, {256, 800}, {540, 960}, {301, 877}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4);
        // A fixed seed gives the same bytes on each run, so a failure can be repeated.
        uint32_t noise = 0x9E3779B9u;
        for (size_t i = 0; i < rgba.size(); ++i) {
            // Flat bands (as frames have) with some noise, so rows differ from their neighbours.
            noise = noise * 1664525u + 1013904223u;
            // The row number divided by 16 picks the band, and the top three bits of the noise add
            // 0 to 7. The cast wraps: row 112 is band 7, 280, which becomes 24 plus noise.
            rgba[i] = static_cast<uint8_t>((i / 4 / static_cast<size_t>(c.width)) / 16 * 40 + (noise >> 29));
        }
        const Render::DecodedImage back = Render::DecodePng(Render::EncodePng(c.width, c.height, rgba), "memory");
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_TRUE(back.rgba == rgba);
    }
}

TEST(SpriteAtlasTest, LooksUpByNameAndKeepsPackingOrder) {
    auto a = Sprite::Circle(4), b = Sprite::FromPixels("b", 1, 1, {0, 0, 0, 255});
    // Packed as b, a, the reverse of their creation, so index 0 shows that the list's order
    // counts.
    SpriteAtlas atlas("Icons", {b, a});
    EXPECT_EQ(atlas.spriteCount(), 2);
    EXPECT_EQ(atlas.GetSprites()[0], b);
    EXPECT_EQ(atlas.GetSprite("Circle"), a);
    EXPECT_EQ(atlas.GetSprite("none"), nullptr);
    EXPECT_THROW(atlas.Add(nullptr), ArgumentException);
    EXPECT_EQ(b->rect(), (Rect{0, 0, 1, 1}));  // a sprite made from pixels covers them
}

TEST(RichTextTest, SpriteTagsSplitFromTheText) {
    using Render::ParseRichText;
    // The expected form of one parsed run. An index of -1 means that none was given, as for plain
    // text or a sprite chosen by name.
    struct Run {
        bool sprite;
        std::string text, asset;
        int index;
        std::string name;
    };
    // A sprite's text is its index when that is a single digit: 4 gives "4", while 10 gives
    // nothing. Other tags vanish and the text around them joins, so "bold" and the space after its
    // closing tag form one run. A sprite tag with a negative or malformed index yields no run, and
    // a lone "<" stays text.
    struct Case {
        const char* rich;
        std::vector<Run> runs;
    } cases[] = {
        {"<sprite index=10><sprite index=4>", {{true, "", "", 10, ""}, {true, "4", "", 4, ""}}},
        {"<sprite=\"Digits\" index=2>", {{true, "2", "Digits", 2, ""}}},
        {"x <sprite=Digits index=7>!", {{false, "x ", "", -1, ""}, {true, "7", "Digits", 7, ""}, {false, "!", "", -1, ""}}},
        {"<sprite name=\"star\">", {{true, "", "", -1, "star"}}},
        {"<b>bold</b> <sprite index=-1><sprites index=1>", {{false, "bold ", "", -1, ""}}},
        {"a < b", {{false, "a < b", "", -1, ""}}},
        {"<sprite index=3x>", {}},
    };
    for (const Case& c : cases) {
        const auto runs = ParseRichText(c.rich);
        // The loop below indexes both lists, so a difference in length has to end the test here.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.rich;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].isSprite, c.runs[i].sprite) << c.rich << " run " << i;
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.rich << " run " << i;
            EXPECT_EQ(runs[i].asset, c.runs[i].asset) << c.rich << " run " << i;
            EXPECT_EQ(runs[i].index, c.runs[i].index) << c.rich << " run " << i;
            EXPECT_EQ(runs[i].spriteName, c.runs[i].name) << c.rich << " run " << i;
        }
    }
}

TEST(RichTextTest, TagsFindTheirSpritesInTheDefaultOrTheNamedAtlas) {
    World world;
    auto zero = Sprite::FromPixels("zero", 1, 1, {255, 0, 0, 255});
    auto star = Sprite::FromPixels("star", 1, 1, {0, 255, 0, 255});
    auto& sprites = RichTextSprites::Get();
    const uint64_t before = sprites.version();
    sprites.SetDefault(std::make_shared<SpriteAtlas>("Default", std::vector{zero}));
    sprites.Add(std::make_shared<SpriteAtlas>("Icons", std::vector{zero, star}));
    EXPECT_GT(sprites.version(), before);
    // at(0) throws when the tag yields no run, so a parsing failure cannot pass for a sprite that
    // was not found.
    auto find = [&](const char* rich) { return sprites.Find(Render::ParseRichText(rich).at(0)); };
    EXPECT_EQ(find("<sprite index=0>"), zero);
    EXPECT_EQ(find("<sprite index=1>"), nullptr);  // past the default atlas
    EXPECT_EQ(find("<sprite=\"Icons\" index=1>"), star);
    EXPECT_EQ(find("<sprite=\"Icons\" name=\"star\">"), star);
    // The default atlas does have an index 0, so null here shows that an unknown atlas name does
    // not fall back to it.
    EXPECT_EQ(find("<sprite=\"Other\" index=0>"), nullptr);
    EXPECT_EQ(find("plain"), nullptr);
}

}  // namespace
}  // namespace Korvan::Testing
