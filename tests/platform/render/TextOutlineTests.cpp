// Text is rasterised inside a dark outline, so it reads on any backdrop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Contrast.h"
#include "platform/render/TextRaster.h"

using namespace Korvan;
using Korvan::Render::TextRaster;

namespace {
struct Px {
    int r, g, b, a;
};
Px At(const TextRaster::Pixels& p, int x, int y) {
    const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
    return {q[0], q[1], q[2], q[3]};
}
}  // namespace

TEST(TextOutline, GlyphsNeverMeetTheBackdropAndStandOutFromTheirOutline) {
    TextRaster raster;
    if (!raster.Available()) GTEST_SKIP() << "no font on this machine";
    for (int size : {16, 28, 56, 128}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const TextRaster::Pixels p = raster.Rasterize("Level 12 +5", size);
        ASSERT_GT(p.width, 0);
        ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
        int fill = 0, outline = 0, exposed = 0;
        for (int y = 1; y + 1 < p.height; ++y)
            for (int x = 1; x + 1 < p.width; ++x) {
                const Px c = At(p, x, y);
                if (c.a == 255 && c.r < 40) ++outline;
                if (c.a < 128 || c.r < 200) continue;
                ++fill;
                // A glyph pixel's neighbours are glyph or outline: opaque, never the scene.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (At(p, x + dx, y + dy).a < 200) ++exposed;
            }
        EXPECT_GT(fill, 0);
        EXPECT_GT(outline, fill / 4) << "the outline is a band around the glyphs";
        EXPECT_EQ(exposed, 0);
        // The border of the image is clear: the outline fits inside it.
        for (int x = 0; x < p.width; ++x) EXPECT_EQ(At(p, x, 0).a, 0);
    }
    EXPECT_GE(TextRaster::OutlineWidth(16), 1);
    EXPECT_GT(TextRaster::OutlineWidth(128), TextRaster::OutlineWidth(28));
    EXPECT_TRUE(raster.Rasterize("", 28).rgba.empty());
    // Dark text is left bare, at the glyphs' own size.
    const TextRaster::Pixels bare = raster.Rasterize("Level 12 +5", 28, false), rimmed = raster.Rasterize("Level 12 +5", 28);
    EXPECT_EQ(bare.width + 2 * (TextRaster::OutlineWidth(28) + 1), rimmed.width);
    for (size_t i = 0; i < bare.rgba.size(); i += 4) {
        if (bare.rgba[i + 3] > 0) {
            ASSERT_EQ(bare.rgba[i], 255) << "white glyphs, no rim";
        }
    }
    EXPECT_TRUE(TextRaster::Outlines({1, 1, 1, 1}));
    EXPECT_FALSE(TextRaster::Outlines({0.2f, 0.12f, 0.05f, 1}));
}

TEST(TextOutline, ContrastFollowsTheAccessibilityFormula) {
    const Engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    EXPECT_NEAR(Render::ContrastRatio(white, black), 21.0f, 1e-3f);
    EXPECT_NEAR(Render::ContrastRatio(black, white), 21.0f, 1e-3f);
    EXPECT_NEAR(Render::ContrastRatio({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1.0f, 1e-6f);
    // #767676 on white is the classic 4.54:1.
    const float grey = 118.0f / 255.0f;
    EXPECT_NEAR(Render::ContrastRatio({grey, grey, grey, 1}, white), 4.54f, 0.01f);
    // White text on the light sky alone is far from legible; its outline fixes it.
    const Engine::Color sky{0.55f, 0.80f, 0.98f, 1};
    EXPECT_LT(Render::ContrastRatio(white, sky), 2.0f);
    EXPECT_GT(Render::ContrastRatio(white, TextRaster::OutlineColor()), 15.0f);
    const Engine::Color half = Render::Over({0, 0, 0, 0.5f}, white);
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
}
