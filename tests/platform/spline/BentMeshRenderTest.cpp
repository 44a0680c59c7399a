// A bent mesh is drawn by the renderer from its entity's mesh data, and drawn anew after the
// spline moves.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/spline/MeshBender.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/platform/spline/TestMeshes.h"

namespace Korvan::Splines {
namespace {

using Engine::Vector3;
using Korvan::Testing::IsBlue;
using Korvan::Testing::IsRed;

class BentMeshRenderTest : public Korvan::Testing::RenderFixture {
protected:
    // Ortho size 5 over 960 px: 96 px a unit, origin at the centre.
    static int ScreenX(float x) { return c_Width / 2 + static_cast<int>(x * 96.0f); }
    static int ScreenY(float y) { return c_Height / 2 + static_cast<int>(y * 96.0f); }
};

TEST_F(BentMeshRenderTest, TheBentTileIsDrawnAlongTheArchAndFollowsItsNodes) {
    OrthoCamera();
    Engine::Entity& e = *Engine::Entity::Create("Arch");
    auto& spline = *e.AddComponent<Spline>();
    spline.AddNode({{-2, 0, 0}, {-1, 1, 0}});
    spline.AddNode({{2, 0, 0}, {3, -1, 0}});
    auto* renderer = e.AddComponent<Engine::MeshRenderer>();
    auto material = std::make_shared<Engine::Material>("Tile");
    material->SetColor(Engine::Color::Red());
    renderer->SetSharedMaterial(material);
    auto& bender = *e.AddComponent<MeshBender>();
    bender.SetSource(SourceMesh(Testing::Bar(32)).Scale({1, 0.3f, 0.3f}));
    bender.SetInterval(spline, 0);
    Frames(1);

    const Render::Screenshot shot = Draw();
    if (const char* dir = std::getenv("KORVAN_SHOT_DIR")) Render::Renderer::SavePng(shot, std::filesystem::path(dir) / "bent_arch.png");
    for (float fraction : {0.15f, 0.5f, 0.85f}) {
        SCOPED_TRACE(fraction);
        const Vector3 p = spline.SampleAtDistance(fraction * spline.Length()).Location;
        EXPECT_TRUE(IsRed(shot.PixelAtScreen(ScreenX(p.x), ScreenY(p.y))));
        EXPECT_TRUE(IsBlue(shot.PixelAtScreen(ScreenX(p.x), ScreenY(p.y - 0.4f)))) << "the band is 0.3 thick";
    }
    EXPECT_TRUE(IsBlue(shot.PixelAtScreen(ScreenX(0), ScreenY(0))));

    // Lower both nodes: the top of the arch moves down with them.
    spline.SetNode(0, {{-2, -1, 0}, {-1, 0, 0}});
    spline.SetNode(1, {{2, -1, 0}, {3, -2, 0}});
    Frames(1);
    const Render::Screenshot moved = Draw();
    EXPECT_TRUE(IsBlue(moved.PixelAtScreen(ScreenX(0), ScreenY(0.75f))));
    EXPECT_TRUE(IsRed(moved.PixelAtScreen(ScreenX(0), ScreenY(-0.25f))));
}

}  // namespace
}  // namespace Korvan::Splines
