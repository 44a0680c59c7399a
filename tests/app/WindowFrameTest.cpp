// A shown window's frame (drawn straight into its back buffer) against the screenshot of the
// same moment (drawn again into the renderer's offscreen target): the same picture. Needs a
// display: ctest runs it under xvfb-run; without one it is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/Bot.h"
#include "app/DevOverlay.h"
#include "platform/engine/Screen.h"
#include "platform/render/RasteriserProbe.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/game/GameWorld.h"

using namespace Korvan;

namespace {

class WindowFrameTest : public Testing::GameWorld {
protected:
    // Opens the window with `samples`, plays two seconds of level 1 with the bot (balloons, the
    // hero, clouds, pop-ups and the sky on screen) and compares the frame left in the back
    // buffer with the screenshot of that moment. False when there is no display to test on.
    struct Comparison {
        int samples = 0, maxDiff = 0;
        long off = 0, pixels = 0, lit = 0;  // off: pixels differing by more than 2 levels
    };
    bool Compare(int samples, Comparison& result) {
        if (!std::getenv("DISPLAY")) return false;
        unsetenv("SDL_VIDEODRIVER");  // a real window, not the offscreen driver a test run may set
        Render::WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.vsync = false;
        o.resizable = false;
        o.samples = samples;
        try {
            window = std::make_unique<Render::Window>(o);
        } catch (const Render::WindowError&) {
            return false;
        }
        Engine::Screen::SetSize(window->Width(), window->Height());
        Render::Renderer::Get().SetWindow(window.get());
        Render::Renderer::Get().SetPresent(false);  // the frame stays in the back buffer to be read
        Boot();
        App::Bot bot;
        for (int i = 0; i < 120; ++i) {
            bot.Tick();
            Frames(1);
        }
        const int w = window->Width(), h = window->Height();
        const std::vector<uint8_t> shown = App::DevOverlay::ReadShownFrame(w, h);
        const Render::Screenshot shot = Render::Renderer::Get().ReadPixels();
        EXPECT_EQ(shot.width, w);
        EXPECT_EQ(shot.height, h);
        if (shown.size() != shot.rgba.size()) {
            ADD_FAILURE() << "the frames differ in size";
            return true;
        }
        result.samples = window->Samples();
        result.pixels = static_cast<long>(w) * h;
        for (size_t p = 0; p < shown.size(); p += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(static_cast<int>(shown[p + c]) - static_cast<int>(shot.rgba[p + c])));
            result.maxDiff = std::max(result.maxDiff, d);
            result.off += d > 2 ? 1 : 0;
            result.lit += shown[p] + shown[p + 1] + shown[p + 2] > 0 ? 1 : 0;
        }
        std::printf("window vs screenshot at %d samples: max difference %d, %ld of %ld pixels over 2 levels\n", result.samples,
                    result.maxDiff, result.off, result.pixels);
        return true;
    }
    void TearDown() override {
        GameWorld::TearDown();
        window.reset();
    }
    std::unique_ptr<Render::Window> window;
};

TEST_F(WindowFrameTest, WithoutMultisamplingTheShownFrameIsTheScreenshot) {
    Comparison c;
    if (!Compare(0, c)) GTEST_SKIP() << "no display or no window here; run under xvfb-run";
    EXPECT_GT(c.lit, c.pixels * 9 / 10) << "the shown frame is empty: nothing was read from the back buffer";
    // The same draw twice; a stray pixel of a glyph's edge may round differently (seen: 1 pixel by
    // 8 levels), a frame drawn differently differs in thousands.
    EXPECT_LE(c.off, c.pixels / 10000);
}

TEST_F(WindowFrameTest, MultisampledFramesDifferOnlyAlongEdges) {
    // Drawn by the same rasteriser, the two differ where the window's multisampled back buffer
    // and the resolved offscreen target treat an edge pixel differently (llvmpipe under Xvfb
    // reads the back buffer back without its coverage blend): about 0.5 % of this frame. The
    // bound is 1 %; a frame drawn differently (a missing layer, a shifted camera) breaks it.
    Comparison c;
    if (!Compare(Render::WindowOptions::c_DefaultSamples, c)) GTEST_SKIP() << "no display or no window here; run under xvfb-run";
    EXPECT_GT(c.samples, 1) << "samples asked for are granted, on a software rasteriser too";
    EXPECT_GT(c.lit, c.pixels * 9 / 10) << "the shown frame is empty: nothing was read from the back buffer";
    EXPECT_LE(c.off, c.pixels / 100);
}

TEST(WindowSamples, AWindowLeftToChooseHasNoneOnASoftwareRasteriserOnly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display here; run under xvfb-run";
    unsetenv("SDL_VIDEODRIVER");
    Engine::World world;
    std::unique_ptr<Render::Window> window;
    try {
        window = std::make_unique<Render::Window>(Render::WindowOptions{.width = 64, .height = 64, .vsync = false});
    } catch (const Render::WindowError& e) {
        GTEST_SKIP() << "no window here: " << e.what();
    }
    ASSERT_FALSE(window->RendererName().empty());
    const bool software = Render::IsSoftwareRasteriser(window->RendererName());
    if (software)
        EXPECT_EQ(window->Samples(), 0) << window->RendererName();
    else
        EXPECT_GT(window->Samples(), 1) << window->RendererName();
    // The display, asked before any context, names the same kind of rasteriser as the context.
    if (const auto displaySays = Render::DisplayRendersInSoftware(window->SdlWindow()))
        EXPECT_EQ(*displaySays, software) << window->RendererName();
    else
        EXPECT_FALSE(software) << "Mesa's GLX answers GLX_MESA_query_renderer; this display did not";
}

}  // namespace
