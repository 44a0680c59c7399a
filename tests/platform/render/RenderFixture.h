#pragma once
// A headless test world that also draws: an offscreen GL window (SDL's offscreen driver, no
// display) with the world's Renderer attached. Skips the test where no GL context can be made.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {

class RenderFixture : public TestWorld {
public:
    static constexpr int c_Width = 540, c_Height = 960;

protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string why;
        window = OpenOffscreenWindow(c_Width, c_Height, why);
        if (!window) GTEST_SKIP() << "No offscreen OpenGL 3.3 context here: " << why;
    }
    void TearDown() override {
        TestWorld::TearDown();  // the world (and its renderer) goes before the window
        window.reset();
    }

    Render::Screenshot Draw() {
        Frames(1);
        return Render::Renderer::Get().ReadPixels();
    }

    Engine::Camera* OrthoCamera(float size = 5.0f, Engine::Color background = {0, 0, 1, 1}) {
        Engine::Entity* e = Engine::Entity::Create("Camera");
        e->SetTag(Engine::Camera::c_MainCameraTag);
        e->GetTransform().SetPosition({0, 0, -10});
        auto* cam = e->AddComponent<Engine::Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(size);
        cam->SetBackgroundColor(background);
        return cam;
    }

    Engine::MeshRenderer* Mesh(const std::string& mesh, Engine::Color color, Engine::Vector3 position = {}, float scale = 1.0f) {
        Engine::Entity* e = Engine::Entity::Create(mesh);
        e->GetTransform().SetPosition(position);
        e->GetTransform().SetLocalScale(Engine::Vector3::One() * scale);
        auto* r = e->AddComponent<Engine::MeshRenderer>();
        r->SetMesh(mesh);
        auto m = std::make_shared<Engine::Material>(mesh + " material");
        m->SetColor(color);
        r->SetSharedMaterial(m);
        return r;
    }

    std::unique_ptr<Render::Window> window;
};

// Channel tests with some slack for lighting and filtering.
inline bool IsRed(Render::Screenshot::Rgba p) { return p.r > 100 && p.g < 40 && p.b < 40; }
inline bool IsBlue(Render::Screenshot::Rgba p) { return p.b > 200 && p.r < 30 && p.g < 30; }
inline bool IsWhitish(Render::Screenshot::Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }

}  // namespace Korvan::Testing
