// Known scenes drawn offscreen and read back: colours at known pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include "platform/engine/Mesh.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RichTextSprites.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SkyGradient.h"
#include "platform/render/Window.h"
#include "tests/platform/render/RenderFixture.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;
using Render::Screenshot;

// 96 pixels per world unit with an orthographic size of 5 on a 960-pixel-high frame.
constexpr float c_PixelsPerUnit = 96.0f;
constexpr int c_CentreX = RenderFixture::c_Width / 2, c_CentreY = RenderFixture::c_Height / 2;

int CountPixels(const Screenshot& shot, int x0, int y0, int x1, int y1, bool (*pred)(Screenshot::Rgba)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(shot.PixelAtScreen(x, y)) ? 1 : 0;
    return n;
}

// Keeps the frame for a person to look at.
void SaveShot(const std::string& name) {
    Render::Renderer::Get().SavePng(std::filesystem::temp_directory_path() / ("korvan_render_" + name + ".png"));
}

using RenderTest = RenderFixture;

TEST_F(RenderTest, RedSphereInFrontOfOrthographicCameraOverBlue) {
    OrthoCamera();
    Mesh("Sphere", Color::Red());
    const Screenshot shot = Draw();
    SaveShot("sphere");
    ASSERT_EQ(shot.width, c_Width);
    ASSERT_EQ(shot.height, c_Height);
    EXPECT_TRUE(IsRed(shot.PixelAtScreen(c_CentreX, c_CentreY)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(0, 0)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(c_Width - 1, c_Height - 1)));
    // Radius 0.5 units = 48 px: red just inside, blue just outside, on both axes.
    EXPECT_TRUE(IsRed(shot.PixelAtScreen(c_CentreX + 44, c_CentreY)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(c_CentreX + 52, c_CentreY)));
    EXPECT_TRUE(IsRed(shot.PixelAtScreen(c_CentreX, c_CentreY - 44)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(c_CentreX, c_CentreY - 52)));
    EXPECT_EQ(Render::Renderer::Get().stats().meshes, 1);
}

TEST_F(RenderTest, PerspectiveCameraShrinksWithDistanceAndFollowsPosition) {
    Camera* cam = OrthoCamera();
    cam->SetOrthographic(false);
    cam->SetFieldOfView(60);
    // At distance d the view is 2 d tan(30 deg) high; a unit sphere 10 away spans 960 / 11.55 px.
    Mesh("Sphere", Color::Red(), {1, 0, 0});
    const Screenshot shot = Draw();
    const Vector3 s = cam->WorldToScreenPoint({1, 0, 0});
    const float radiusPx = 0.5f * static_cast<float>(c_Height) / (2.0f * 10.0f * std::tan(30.0f * Mathf::Deg2Rad));
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    EXPECT_TRUE(IsRed(shot.PixelAtScreen(x, y)));
    EXPECT_TRUE(IsRed(shot.PixelAtScreen(x + static_cast<int>(radiusPx) - 4, y)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(x + static_cast<int>(radiusPx) + 4, y)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(c_CentreX, c_CentreY)));  // the sphere sits right of centre
}

TEST_F(RenderTest, MeshesOffScreenAreSkippedAndOnesAtTheEdgeStillDraw) {
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* cam = OrthoCamera();
        cam->SetOrthographic(orthographic);
        // Half view width at distance 10: 2.8125 units (orthographic) or 3.25 (60 degrees).
        const float edge = orthographic ? 2.8125f : 10.0f * std::tan(30.0f * Mathf::Deg2Rad) * 0.5625f;
        MeshRenderer* far = Mesh("Sphere", Color::Red(), {edge + 1.0f, 0, 0});
        MeshRenderer* half = Mesh("Sphere", Color::Red(), {-edge, 0, 0});
        MeshRenderer* behind = Mesh("Sphere", Color::Red(), {0, 0, -12});
        const Screenshot shot = Draw();
        EXPECT_EQ(Render::Renderer::Get().stats().culled, 2);
        EXPECT_EQ(Render::Renderer::Get().stats().meshes, 1);
        EXPECT_TRUE(IsRed(shot.PixelAtScreen(2, c_CentreY)));
        for (Component* c : std::initializer_list<Component*>{far, half, behind, cam})
            World().DestroyImmediate(&c->GetEntity());
    }
}

TEST_F(RenderTest, OutlineDrawsARingOfTheOutlineShadeAroundTheSphere) {
    OrthoCamera();
    MeshRenderer* r = Mesh("Sphere", Color::Red());
    const Screenshot plain = Draw();
    r->material()->SetFloat("_Outline", 0.2f);  // shell radius 0.7 units = 67 px
    const Screenshot outlined = Draw();
    SaveShot("outline");
    auto dark = [](Screenshot::Rgba p) { return p.r > 30 && p.r < 90 && p.g < 20 && p.b < 20; };
    for (int dx : {56, 62}) {
        EXPECT_TRUE(IsBlue(plain.PixelAtScreen(c_CentreX + dx, c_CentreY))) << dx;
        EXPECT_TRUE(dark(outlined.PixelAtScreen(c_CentreX + dx, c_CentreY))) << dx;
        EXPECT_TRUE(dark(outlined.PixelAtScreen(c_CentreX, c_CentreY + dx))) << dx;
    }
    EXPECT_TRUE(IsRed(outlined.PixelAtScreen(c_CentreX, c_CentreY)));  // the face stays in front
    EXPECT_TRUE(IsBlue(outlined.PixelAtScreen(c_CentreX + 72, c_CentreY)));
    EXPECT_EQ(Render::Renderer::Get().stats().outlines, 1);
}

TEST_F(RenderTest, EveryNamedMeshDrawsAndAnUnknownNameWarnsOnce) {
    OrthoCamera(5, Color::Black());
    const auto& names = Render::MeshLibrary::Names();
    // Three columns, 1.8 units apart; rows 2 units apart from the top.
    auto at = [](size_t i) { return Vector3{(static_cast<float>(i % 3) - 1.0f) * 1.8f, 4.0f - static_cast<float>(i / 3) * 2.0f, 0}; };
    ASSERT_LE(names.size(), 15u) << "the grid holds 15";
    for (size_t i = 0; i < names.size(); ++i) Mesh(std::string(names[i]), Color::White(), at(i));
    Mesh("Teapot", Color::White(), {0, -4.5f, 0});
    Screenshot shot = Draw();
    shot = Draw();
    SaveShot("meshes");
    auto lit = [](Screenshot::Rgba p) { return p.r > 60; };
    for (size_t i = 0; i < names.size(); ++i) {
        const int x = c_CentreX + static_cast<int>(at(i).x * c_PixelsPerUnit);
        const int y = c_CentreY + static_cast<int>(at(i).y * c_PixelsPerUnit);
        // A string is 4 pixels thick here: 60 lit pixels is still far from nothing.
        EXPECT_GT(CountPixels(shot, x - 20, y - 20, x + 20, y + 20, +lit), 60) << names[i];
    }
    EXPECT_EQ(Debug::Count(LogType::Warning, "Teapot"), 1);
    EXPECT_EQ(Render::Renderer::Get().stats().meshes, static_cast<int>(names.size()));
}

TEST_F(RenderTest, EdgesAreSmoothedByMultisampling) {
    // A red sphere on blue: without multisampling every pixel is one or the other; with it the
    // pixels the silhouette crosses mix both (a circle of 48 px radius crosses about 300).
    OrthoCamera();
    Mesh("Sphere", Color::Red());
    const Screenshot shot = Draw();
    auto mixed = [](Screenshot::Rgba p) { return p.r > 40 && p.b > 40; };
    EXPECT_GT(CountPixels(shot, 0, 0, c_Width, c_Height, +mixed), 150);
    EXPECT_GE(window->Samples(), 2);
}

TEST_F(RenderTest, SkyIsAGradientWhoseHazeScrollsWithTheCameraAtItsParallax) {
    Camera* cam = OrthoCamera();
    auto* sky = cam->GetEntity().AddComponent<Render::SkyGradient>();
    sky->top = {0.8f, 0.4f, 0, 1};
    sky->bottom = {0, 0.4f, 0.8f, 1};
    Screenshot shot = Draw();
    // Orange over azure: the haze only brightens, so the hue at each end is the end's colour.
    const Screenshot::Rgba top = shot.PixelFromTop(c_CentreX, 2), bottom = shot.PixelAtScreen(c_CentreX, 2);
    EXPECT_TRUE(top.r > 150 && top.b < 20) << int(top.r) << " " << int(top.g) << " " << int(top.b);
    EXPECT_TRUE(bottom.b > 150 && bottom.r < 20) << int(bottom.r) << " " << int(bottom.g) << " " << int(bottom.b);
    const Screenshot::Rgba middle = shot.PixelAtScreen(c_CentreX, c_CentreY);
    EXPECT_TRUE(middle.r > 60 && middle.b > 60) << "halfway, both colours";
    // The sky stands for the frame's clear: it leaves the frame opaque.
    EXPECT_EQ(int(top.a), 255);
    EXPECT_EQ(int(bottom.a), 255);
    auto column = [&](const Screenshot& s) {
        std::vector<int> c;
        for (int y = 0; y < c_Height; y += 8) c.push_back(s.PixelAtScreen(c_CentreX, y).g);  // green is even: the haze alone
        return c;
    };
    const std::vector<int> still = column(shot);
    for (float parallax : {0.0f, 0.12f}) {
        SCOPED_TRACE(parallax);
        sky->parallax = parallax;
        cam->GetTransform().SetPosition({0, 10, -10});
        const std::vector<int> moved = column(Draw());
        EXPECT_EQ(moved == still, parallax == 0.0f);
        cam->GetTransform().SetPosition({0, 0, -10});
    }
}

TEST_F(RenderTest, MeshesOverASkyKeepTheirOwnColourAndShading) {
    // A plain camera first, so the sky's draw comes between two of the main program's.
    OrthoCamera();
    auto* sky = OrthoCamera()->GetEntity().AddComponent<Render::SkyGradient>();
    sky->top = sky->bottom = {0, 0.6f, 0, 1};
    Mesh("Sphere", Color::Red());
    const Screenshot shot = Draw();
    // The sky has a program of its own: the sphere after it is drawn lit, in red, and only it.
    const Screenshot::Rgba centre = shot.PixelAtScreen(c_CentreX, c_CentreY);
    EXPECT_TRUE(IsRed(centre)) << int(centre.r) << " " << int(centre.g) << " " << int(centre.b);
    const Screenshot::Rgba rim = shot.PixelAtScreen(c_CentreX + 44, c_CentreY);
    EXPECT_TRUE(IsRed(rim) && rim.r < centre.r) << "the rim is shaded darker: " << int(rim.r) << " vs " << int(centre.r);
    const Screenshot::Rgba outside = shot.PixelAtScreen(c_CentreX + 60, c_CentreY);
    EXPECT_TRUE(outside.g > 100 && outside.r < 20 && outside.b < 20) << int(outside.r) << " " << int(outside.g) << " " << int(outside.b);
}

TEST_F(RenderTest, WorldTextShowsInFrontOfAMeshNearerTheCamera) {
    OrthoCamera(5, Color::Black());
    Mesh("Cube", Color::Red(), {0, 0, -2}, 3.0f);  // between the camera and the text
    Entity* e = Entity::Create("Score +1");
    e->AddComponent<Text>()->SetText("+1");
    e->GetComponent<Text>()->SetFontSize(1.0f);
    const Screenshot shot = Draw();
    EXPECT_GT(CountPixels(shot, c_CentreX - 60, c_CentreY - 48, c_CentreX + 60, c_CentreY + 48, IsWhitish), 400);
}

TEST_F(RenderTest, MeshDataDrawsItsWholeTrianglesAndIsUploadedAgainWhenMarkedChanged) {
    OrthoCamera();
    // A 2 x 2 square about the origin facing the camera, from two triangles with a broken one
    // between them: the broken one is left out, the one after it still drawn.
    auto square = std::make_shared<Engine::Mesh>();
    square->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    square->triangles = {0, 1, 2, 0, 99, 3, 0, 2, 3};
    MeshRenderer* r = Mesh("Teapot", Color::Red());  // the data is drawn, not the name
    auto* filter = r->GetEntity().AddComponent<MeshFilter>();
    filter->SetSharedMesh(square);
    const auto at = [](float x, float y) {
        return std::pair{c_CentreX + static_cast<int>(x * c_PixelsPerUnit), c_CentreY + static_cast<int>(y * c_PixelsPerUnit)};
    };
    const auto red = [&](const Screenshot& shot, float x, float y) {
        const auto [px, py] = at(x, y);
        return IsRed(shot.PixelAtScreen(px, py));
    };
    const Screenshot shot = Draw();
    EXPECT_TRUE(red(shot, -0.5f, 0.5f));
    EXPECT_TRUE(red(shot, 0.5f, -0.5f));
    EXPECT_FALSE(red(shot, 1.2f, 0));
    EXPECT_EQ(Debug::Count(LogType::Warning, "indexing past its vertices"), 1);
    EXPECT_EQ(Debug::Count(LogType::Warning, "Teapot"), 0);

    // Moved in place: the old upload stays until the filter is told.
    for (Vector3& v : square->vertices) v.x += 1.5f;
    EXPECT_TRUE(red(Draw(), -0.75f, 0));
    filter->MarkChanged();
    const Screenshot moved = Draw();
    EXPECT_FALSE(red(moved, -0.75f, 0));
    EXPECT_TRUE(red(moved, 2.0f, 0));
    EXPECT_EQ(Debug::Count(LogType::Warning, "indexing past its vertices"), 2);  // once per upload

    // New data: drawn at once; the old one's upload goes when the old data does.
    auto small = std::make_shared<Engine::Mesh>(*square);
    small->triangles = {0, 1, 2, 0, 2, 3};
    for (Vector3& v : small->vertices) v = v * 0.25f;
    filter->SetSharedMesh(small);
    square.reset();
    const Screenshot replaced = Draw();
    EXPECT_TRUE(red(replaced, 0.375f, 0));
    EXPECT_FALSE(red(replaced, 2.0f, 0));
    EXPECT_EQ(Render::Renderer::Get().stats().meshes, 1);
}

TEST_F(RenderTest, TransparentColourBlendsWithWhatIsBehind) {
    OrthoCamera();
    MeshRenderer* quad = Mesh("Quad", Color::Red(), {0, 0, 0}, 2.0f);
    const auto opaque = Draw().PixelAtScreen(c_CentreX, c_CentreY);
    quad->material()->SetColor({1, 0, 0, 0.5f});
    const auto half = Draw().PixelAtScreen(c_CentreX, c_CentreY);
    EXPECT_EQ(opaque.b, 0);
    EXPECT_NEAR(half.r, opaque.r / 2, 2);
    EXPECT_NEAR(half.b, 128, 2);
}

TEST_F(RenderTest, AFaintBlendedColourLeavesWhatIsBehindExactly) {
    OrthoCamera();
    MeshRenderer* quad = Mesh("Quad", {1, 0, 0, 0.002f}, {0, 0, 0}, 2.0f);
    const auto faint = Draw().PixelAtScreen(c_CentreX, c_CentreY);
    EXPECT_EQ(faint.r, 0);
    EXPECT_EQ(faint.b, 255);  // blended in, it would take the blue down a level
    quad->material()->SetColor({1, 0, 0, 0.01f});
    EXPECT_LT(Draw().PixelAtScreen(c_CentreX, c_CentreY).b, 255);
}

// Textured and plain meshes in turn: each draw samples the stripes only if its material has them.
TEST_F(RenderTest, StripesOnlyOnTheMeshesWhoseMaterialHasATexture) {
    OrthoCamera();
    MeshRenderer* left = Mesh("Quad", Color::White(), {-1.5f, 0, 0}, 1.2f);
    Mesh("Quad", Color::White(), {0, 0, 0}, 1.2f);
    MeshRenderer* right = Mesh("Quad", Color::White(), {1.5f, 0, 0}, 1.2f);
    left->material()->SetTextureOffset(0, {0, 0});
    right->material()->SetTextureOffset(0, {0, 0});
    const Screenshot shot = Draw();
    auto spread = [&](float centreX) {  // of the red channel along a row across the quad
        int lo = 255, hi = 0;
        for (int x = static_cast<int>(c_CentreX + centreX * c_PixelsPerUnit) - 40; x < c_CentreX + centreX * c_PixelsPerUnit + 40; ++x) {
            lo = std::min(lo, static_cast<int>(shot.PixelAtScreen(x, c_CentreY).r));
            hi = std::max(hi, static_cast<int>(shot.PixelAtScreen(x, c_CentreY).r));
        }
        return hi - lo;
    };
    EXPECT_GT(spread(-1.5f), 10);
    EXPECT_EQ(spread(0.0f), 0);
    EXPECT_GT(spread(1.5f), 10);
}

// A frame queued to be shown is presented before the next one draws into the back buffer, drawn
// or not, and only once.
TEST_F(RenderTest, AQueuedPresentHappensWhenTheNextFrameStarts) {
    OrthoCamera();
    Mesh("Sphere", Color::Red());
    Render::Renderer& renderer = Render::Renderer::Get();
    renderer.SetPresent(false);
    Frames(1);
    renderer.QueuePresent();
    EXPECT_TRUE(renderer.PresentIsQueued());
    const Screenshot next = Draw();
    EXPECT_FALSE(renderer.PresentIsQueued());
    EXPECT_TRUE(IsRed(next.PixelAtScreen(c_CentreX, c_CentreY)));
    renderer.QueuePresent();
    renderer.SetDrawing(false);
    Frames(1);
    EXPECT_FALSE(renderer.PresentIsQueued()) << "a frame that is not drawn still shows the queued one";
    renderer.SetDrawing(true);
    renderer.QueuePresent();
    renderer.PresentQueued();
    EXPECT_FALSE(renderer.PresentIsQueued());
    renderer.PresentQueued();  // nothing queued: nothing to do
    EXPECT_FALSE(renderer.PresentIsQueued());
}

TEST_F(RenderTest, TextureOffsetScrollsTheStripes) {
    OrthoCamera();
    MeshRenderer* r = Mesh("Quad", Color::White(), {}, 4.0f);
    r->material()->SetTextureOffset(0, {0, 0});
    const Screenshot a = Draw();
    r->material()->SetTextureOffset(0, {0.25f, 0});
    const Screenshot b = Draw();
    int differing = 0;
    for (int x = c_CentreX - 100; x < c_CentreX + 100; ++x)
        differing += std::abs(a.PixelAtScreen(x, c_CentreY).r - b.PixelAtScreen(x, c_CentreY).r) > 6 ? 1 : 0;
    EXPECT_GT(differing, 50);
}

TEST_F(RenderTest, WorldTextIsWhiteAtItsEntityAndNowhereElse) {
    OrthoCamera(5, Color::Black());
    Entity* e = Entity::Create("Score +1");
    e->GetTransform().SetPosition({0, 2, 0});
    auto* text = e->AddComponent<Text>();
    text->SetText("+1");
    text->SetFontSize(1.0f);  // one line = 96 px
    const Screenshot shot = Draw();
    SaveShot("text");
    const int y = c_CentreY + static_cast<int>(2 * c_PixelsPerUnit);
    EXPECT_GT(CountPixels(shot, c_CentreX - 60, y - 48, c_CentreX + 60, y + 48, IsWhitish), 400);
    EXPECT_EQ(CountPixels(shot, 0, 0, c_Width, c_CentreY, IsWhitish), 0);  // lower half stays black
    EXPECT_EQ(Render::Renderer::Get().stats().texts, 1);
}

TEST_F(RenderTest, LineRendererDrawsARibbonOfItsWidth) {
    OrthoCamera();
    auto* line = Entity::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 1, 0}});
    line->SetWidth(0.2f);  // about 19 px
    line->SetColor(Color::Green());
    const Screenshot shot = Draw();
    auto green = [](Screenshot::Rgba p) { return p.g > 200 && p.r < 30 && p.b < 30; };
    EXPECT_TRUE(green(shot.PixelAtScreen(c_CentreX - 96, c_CentreY)));
    EXPECT_TRUE(green(shot.PixelAtScreen(c_CentreX - 96, c_CentreY + 7)));
    EXPECT_FALSE(green(shot.PixelAtScreen(c_CentreX - 96, c_CentreY + 14)));
    EXPECT_TRUE(green(shot.PixelAtScreen(c_CentreX + 96, c_CentreY + 48)));
    EXPECT_FALSE(green(shot.PixelAtScreen(c_CentreX + 96, c_CentreY)));
}

TEST_F(RenderTest, ParticlesShowWhilePlayingAndGoWhenCleared) {
    OrthoCamera(5, Color::Black());
    Entity* e = Entity::Create("Burst");
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->SetStartSpeed(0);
    ps->SetStartSize(1.0f);
    ps->SetStartColor(Color::Yellow());
    ps->SetEmissionCount(5);
    Screenshot shot = Draw();
    auto yellow = [](Screenshot::Rgba p) { return p.r > 150 && p.g > 140 && p.b < 40; };
    EXPECT_TRUE(yellow(shot.PixelAtScreen(c_CentreX, c_CentreY)));
    EXPECT_EQ(Render::Renderer::Get().stats().particles, 5);
    ps->Stop(true);
    shot = Draw();
    EXPECT_FALSE(yellow(shot.PixelAtScreen(c_CentreX, c_CentreY)));
}

TEST_F(RenderTest, OverlayCanvasImageAtTheTopRightCornerAndCanvasText) {
    OrthoCamera();
    Entity* canvasEntity = Entity::Create("Canvas");
    canvasEntity->AddComponent<Canvas>();
    auto* scaler = canvasEntity->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});  // half size on this 540 x 960 frame
    Entity* corner = Entity::Create("Corner", &canvasEntity->GetTransform());
    auto* rt = corner->AddComponent<RectTransform>();
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({200, 100});  // 100 x 50 px
    corner->AddComponent<Image>()->SetColor(Color::Green());
    Entity* label = Entity::Create("Label", &canvasEntity->GetTransform());
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->SetSizeDelta({600, 200});
    auto* text = label->AddComponent<Text>();
    text->SetText("Restart");
    text->SetFontSize(80);  // 40 px
    const Screenshot shot = Draw();
    SaveShot("canvas");
    auto green = [](Screenshot::Rgba p) { return p.g > 200 && p.r < 30 && p.b < 30; };
    EXPECT_TRUE(green(shot.PixelAtScreen(c_Width - 1, c_Height - 1)));
    EXPECT_TRUE(green(shot.PixelAtScreen(c_Width - 95, c_Height - 45)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(c_Width - 105, c_Height - 25)));
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(c_Width - 50, c_Height - 55)));
    EXPECT_GT(CountPixels(shot, c_CentreX - 80, c_CentreY - 20, c_CentreX + 80, c_CentreY + 20, IsWhitish), 300);
}

TEST_F(RenderTest, SpriteTagsInCanvasTextDrawTheirSprites) {
    OrthoCamera();
    auto solid = [](const char* name, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(4 * 4 * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
        return Sprite::FromPixels(name, 4, 4, std::move(px));
    };
    RichTextSprites::Get().SetDefault(std::make_shared<SpriteAtlas>("Digits", std::vector{solid("0", 255, 0, 0)}));
    RichTextSprites::Get().Add(std::make_shared<SpriteAtlas>("Greens", std::vector{solid("g", 0, 255, 0)}));
    Entity* canvasEntity = Entity::Create("Canvas");
    canvasEntity->AddComponent<Canvas>();
    auto label = [&](const char* text, float y) {
        Entity* e = Entity::Create("Label", &canvasEntity->GetTransform());
        auto* rt = e->AddComponent<RectTransform>();
        rt->SetAnchoredPosition({0, y});
        rt->SetSizeDelta({400, 100});
        auto* t = e->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(40);
    };
    label("<sprite index=0><sprite index=0>", 100);              // two red squares side by side
    label("<sprite=\"Greens\" index=0>", -100);                  // one green square
    label("<sprite index=7>", -300);                                // not in the atlas: the digit
    const Screenshot shot = Draw();
    SaveShot("sprite_tags");
    auto green = [](Screenshot::Rgba p) { return p.g > 200 && p.r < 30 && p.b < 30; };
    const int redCount = CountPixels(shot, c_CentreX - 100, c_CentreY + 60, c_CentreX + 100, c_CentreY + 140, IsRed);
    const int greenCount = CountPixels(shot, c_CentreX - 100, c_CentreY - 140, c_CentreX + 100, c_CentreY - 60, green);
    // One line high (about 40 px) and as wide as high per sprite.
    EXPECT_GT(redCount, 2 * 30 * 30);
    EXPECT_LT(redCount, 2 * 60 * 60);
    EXPECT_GT(greenCount, 30 * 30);
    EXPECT_LT(greenCount, 60 * 60);
    EXPECT_GT(CountPixels(shot, c_CentreX - 50, c_CentreY - 340, c_CentreX + 50, c_CentreY - 260, IsWhitish), 50);
}

TEST_F(RenderTest, EachCameraDrawsWithItsOwnDepthOverTheCamerasBefore) {
    OrthoCamera();  // from the front: the red sphere hides the middle of the green cube
    Mesh("Sphere", Color::Red());
    Mesh("Cube", Color::Green(), {0, 0, 5}, 2.0f);
    Entity* label = Entity::Create("Label");  // drawn last by each camera, without depth writes
    label->GetTransform().SetPosition({2, 3, 0});
    label->AddComponent<Text>()->SetText("A");
    Camera* back = OrthoCamera();  // from behind: the cube is in front
    back->GetTransform().SetPosition({0, 0, 20});
    back->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    const Screenshot shot = Draw();
    EXPECT_EQ(Render::Renderer::Get().stats().cameras, 2);
    auto green = [](Screenshot::Rgba p) { return p.g > 100 && p.r < 40 && p.b < 40; };
    EXPECT_TRUE(green(shot.PixelAtScreen(c_CentreX, c_CentreY)));
}

TEST_F(RenderTest, ScreenFollowsTheWindowSize) {
    EXPECT_EQ(Screen::width(), c_Width);
    EXPECT_EQ(Screen::height(), c_Height);
    window->SetSize(300, 400);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 400);
    OrthoCamera();
    const Screenshot shot = Draw();
    EXPECT_EQ(shot.width, 300);
    EXPECT_EQ(shot.height, 400);
}

TEST_F(RenderTest, SavePngWritesAPngAndNamesAFileItCannotWrite) {
    OrthoCamera();
    Draw();
    // Named for this process: the file is read back and removed, and another suite's copy of this
    // binary (another build, another checkout) may be doing the same at the same moment.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvan_render_save_test_" + std::to_string(::getpid()) + ".png");
    Render::Renderer::Get().SavePng(path);
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(path);
    try {
        Render::Renderer::Get().SavePng("/nonexistent-dir/shot.png");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/shot.png"), std::string::npos);
    }
}

// Moves and relabels itself every frame, so a frame drawn late shows whether it saw them all.
class Drifter : public Behaviour {
public:
    void Update() override {
        ++m_Frames;
        GetTransform().SetPosition({-2.0f + 0.3f * static_cast<float>(m_Frames), 0.5f * std::sin(static_cast<float>(m_Frames)), 0});
        if (auto* text = GetComponent<Text>()) text->SetText(std::to_string(m_Frames));
    }

private:
    int m_Frames = 0;
};

TEST_F(RenderTest, AFrameDrawnOnlyAtTheEndMatchesOneDrawnAfterEveryFrame) {
    OrthoCamera();
    auto build = [] {
        Entity* root = Entity::Create("Scene");
        MeshRenderer* ball = nullptr;
        Entity* e = Entity::Create("Ball", &root->GetTransform());
        ball = e->AddComponent<MeshRenderer>();
        ball->SetMesh("Sphere");
        auto m = std::make_shared<Material>("red");
        m->SetColor(Color::Red());
        ball->SetSharedMaterial(m);
        e->AddComponent<Text>()->SetFontSize(0.5f);
        e->AddComponent<Drifter>();
        return root;
    };
    constexpr int c_Frames = 12;
    Entity* first = build();
    Frames(c_Frames);
    const Screenshot everyFrame = Render::Renderer::Get().ReadPixels();
    Destroy(first);
    Frames(1);

    build();
    Render::Renderer::Get().SetDrawing(false);
    Frames(c_Frames - 1);
    const Screenshot stale = Render::Renderer::Get().ReadPixels();  // the last drawn frame stays
    Render::Renderer::Get().SetDrawing(true);
    Frames(1);
    const Screenshot lastOnly = Render::Renderer::Get().ReadPixels();
    ASSERT_EQ(lastOnly.width, everyFrame.width);
    EXPECT_TRUE(lastOnly.rgba == everyFrame.rgba);
    EXPECT_FALSE(stale.rgba == everyFrame.rgba);
    EXPECT_GT(CountPixels(lastOnly, 0, 0, c_Width, c_Height, [](Screenshot::Rgba p) { return p.r > 200 && p.g < 40; }), 100);
}

TEST(SoftwareRasteriser, IsToldByTheRendererName) {
    const std::pair<const char*, bool> cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                                                  {"softpipe", true},
                                                  {"Mesa DRI swrast", true},
                                                  {"Software Rasterizer", true},
                                                  {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
                                                  {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                                                  {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                                                  {"", false}};
    for (const auto& [name, software] : cases) EXPECT_EQ(Render::IsSoftwareRasteriser(name), software) << name;
}

}  // namespace
}  // namespace Korvan::Testing
