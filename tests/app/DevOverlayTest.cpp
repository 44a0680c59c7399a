// The developer overlay in an offscreen window: which events it takes from the game, picking
// through a real click, and that closed it allocates nothing per frame. This binary counts every
// operator new, so it has one of its own.
#include <gtest/gtest.h>

#include <SDL.h>
#include <atomic>
#include <cstdlib>
#include <new>

#include <imgui.h>

#include "app/DevOverlay.h"
#include "app/OverlayPanel.h"
#include "app/SceneInspector.h"
#include "platform/engine/Camera.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/TestWorld.h"

namespace {
std::atomic<long> g_Allocations{0};
}  // namespace

// Under AddressSanitizer the allocator is the sanitizer's: Mesa's LLVM then frees with our delete
// what it got from the sanitizer's new, so the count is kept to the normal build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool c_CountsAllocations = false;
#else
constexpr bool c_CountsAllocations = true;
void* operator new(std::size_t n) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace Korvan::Testing {
namespace {
using namespace Engine;

// A panel with one button at the top left; it takes game presses when told to.
struct ButtonPanel final : App::OverlayPanel {
    int ToggleKey() const override { return SDLK_F5; }
    const char* Title() const override { return "Test panel"; }
    Placement FirstPlacement() const override { return {0, 0, 300, 300}; }
    void Contents() override {
        if (ImGui::Button("press", {200, 100})) ++clicks;
    }
    bool OnGamePress(Vector2) override {
        ++gamePresses;
        return takeGamePresses;
    }
    int clicks = 0, gamePresses = 0;
    bool takeGamePresses = false;
};

class DevOverlayTest : public TestWorld {
protected:
    void SetUp() override {
        std::string why;
        window = OpenOffscreenWindow(540, 960, why);
        if (!window) GTEST_SKIP() << "No offscreen OpenGL 3.3 context here: " << why;
        Screen::SetSize(540, 960);
        overlay = std::make_unique<App::DevOverlay>(*window);
        window->onPointerDown = [this](const Render::PointerEvent&) { ++gameDowns; };
        window->onPointerUp = [this](const Render::PointerEvent&) { ++gameUps; };
        window->onKeyDown = [this](const Render::KeyEvent&) { ++gameKeys; };
    }
    void TearDown() override {
        overlay.reset();
        world.reset();  // the world (and its renderer) goes before the window
        window.reset();
    }
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // One frame of the window: events, the world, the overlay.
    void Frame() {
        window->PumpEvents();
        world->Step(c_Frame);
        overlay->Draw(c_Frame);
    }
    void Click(int x, int y) {
        PushMouse(SDL_MOUSEMOTION, x, y);
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frame();
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        Frame();
    }

    std::unique_ptr<Render::Window> window;
    std::unique_ptr<App::DevOverlay> overlay;
    int gameDowns = 0, gameUps = 0, gameKeys = 0;
};

TEST_F(DevOverlayTest, AClickOnAnOverlayWindowIsTheOverlaysAndAClickBesideItTheGames) {
    ButtonPanel panel;
    overlay->Add(panel);
    Key(SDLK_F5);  // opens it; the key is the overlay's
    Frame();
    Frame();  // a new ImGui window is laid out in its first frame and shown from the second
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_EQ(gameKeys, 0);

    Click(100, 70);  // on the button
    EXPECT_EQ(panel.clicks, 1);
    EXPECT_EQ(gameDowns, 0);
    EXPECT_EQ(gameUps, 0);
    EXPECT_EQ(panel.gamePresses, 0);

    Click(400, 700);  // beside the window: the panel is asked, declines, the game has it
    EXPECT_EQ(panel.gamePresses, 1);
    EXPECT_EQ(gameDowns, 1);
    EXPECT_EQ(gameUps, 1);
    panel.takeGamePresses = true;
    Click(400, 700);
    EXPECT_EQ(panel.gamePresses, 2);
    EXPECT_EQ(gameDowns, 1);
    EXPECT_EQ(panel.clicks, 1);

    Key(SDLK_F5);  // closed: every press is the game's, and nobody is asked
    Frame();
    Click(100, 70);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(gameDowns, 2);
    EXPECT_EQ(panel.gamePresses, 2);
    EXPECT_EQ(panel.clicks, 1);
}

TEST_F(DevOverlayTest, WithTheSceneInspectorOpenAClickOnTheGameSelectsWhatIsThere) {
    Entity* cam = Entity::Create("Camera");
    cam->SetTag(Camera::c_MainCameraTag);
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // Window (450, 850) from the top left is drawable (450, 110) from the bottom left.
    const Vector3 at = camera->ScreenToWorldPoint({450, 110, 10});
    Entity* ball = Entity::Create("Ball");
    ball->GetTransform().SetPosition(at);
    ball->AddComponent<SphereCollider>();
    App::SceneInspector inspector(*world);
    overlay->Add(inspector);
    Key(SDLK_F1);
    Frame();
    Frame();
    ASSERT_TRUE(inspector.IsOpen());
    Click(450, 850);
    EXPECT_EQ(inspector.Selected(), ball);
    EXPECT_EQ(gameDowns, 0);
}

TEST_F(DevOverlayTest, ClosedItAllocatesNothingPerFrame) {
    if (!c_CountsAllocations) GTEST_SKIP() << "allocations are counted in the build without AddressSanitizer";
    App::SceneInspector inspector(*world);
    ButtonPanel panel;
    overlay->Add(inspector);
    overlay->Add(panel);
    Frame();
    const long before = g_Allocations.load();
    for (int i = 0; i < 120; ++i) {
        PushMouse(SDL_MOUSEMOTION, 200 + i, 300);
        window->PumpEvents();
        overlay->Draw(c_Frame);
    }
    EXPECT_EQ(g_Allocations.load() - before, 0);
    EXPECT_FALSE(overlay->AnyOpen());
    // The counter counts: opening sets ImGui up.
    Key(SDLK_F1);
    Frame();
    EXPECT_GT(g_Allocations.load() - before, 0);
}

}  // namespace
}  // namespace Korvan::Testing
