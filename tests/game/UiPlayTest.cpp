// The game's user interface: panels follow the states, the restart button works by pointer,
// and a drawn frame shows balloons and the score where they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "essential/utility/ScreenUtility.h"
#include "game/BalloonBehaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiSystem.h"
#include "platform/render/Window.h"
#include "tests/game/GameWorld.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/UiLookup.h"

using namespace Korvan;
using Essential::GameState;
using Essential::GameStateInfo;

using Testing::Named;

namespace {
// Checks the interface from the player's side in two ways: one test drives the states by hand and
// presses the restart button through the pointer path, the others draw into an offscreen window
// and look at the pixels or the saved file. An element's centre is the midpoint of two opposite
// screen corners, so the layout has to be up to date before it is asked for. The drawing tests
// open their window before booting the game and are skipped where no OpenGL context can be had.
Engine::Vector2 CentreOnScreen(Engine::Entity& e) {
    auto* canvas = Engine::World::Current().FindObjectOfType<Engine::Canvas>();
    auto corners = Render::UiSystem::Get().ScreenCorners(*e.GetComponent<Engine::RectTransform>(), *canvas);
    return (corners[0] + corners[2]) * 0.5f;
}
// Plays the current level to Accomplished without touching the screen, as the states go.
void Win() {
    auto& info = GameStateInfo::Singleton();
    // All the updates run back to back with no frame between them, so a panel that waits before
    // showing is still hidden when this returns.
    for (GameState s : {GameState::Ready, GameState::Playing, GameState::Win, GameState::Won, GameState::Accomplished}) info.Update(s);
}
}  // namespace

class UiPlayTest : public Korvan::Testing::GameWorld {};

TEST_F(UiPlayTest, PanelsShowTwoHundredthsAfterTheirStateAndTheButtonRestarts) {
    Boot();
    ASSERT_TRUE(RunUntilState(GameState::Ready, 5));
    Engine::Entity* winPanel = Named("WinPanel");
    Engine::Entity* button = Named("RestartButton");
    Engine::Entity* hint = Named("SlideHint");
    // The lines below use all three pointers, so a name that is not found must end the test here.
    ASSERT_TRUE(winPanel && button && hint);
    Frames(2);
    EXPECT_TRUE(hint->ActiveSelf()) << "the slide hint shows in Ready";
    EXPECT_FALSE(winPanel->ActiveSelf());

    Win();
    EXPECT_FALSE(hint->ActiveSelf()) << "hiding is immediate";
    EXPECT_FALSE(winPanel->ActiveSelf()) << "showing waits 0.02 s";
    // Two frames are enough to outlast the 0.02 s wait.
    Frames(2);
    EXPECT_TRUE(winPanel->ActiveSelf());
    ASSERT_TRUE(button->ActiveSelf());

    // The button has only just become active, so its rectangle is laid out again before its
    // corners are read.
    Render::UiSystem::Get().Layout();
    Engine::Vector2 at = CentreOnScreen(*button);
    EXPECT_TRUE(Render::UiSystem::Get().PointerDown(0, at)) << "the press lands on the button";
    Render::UiSystem::Get().PointerUp(0, at);
    // Read straight after the release, with no frame in between: the click itself sets the state,
    // and the frame after it moves the level on.
    EXPECT_EQ(State(), GameState::Restart);
    Frames(1);
    EXPECT_EQ(Level(), 2) << "the next level is loading";
}

class RenderedGameTest : public Korvan::Testing::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        std::string why;
        window = Korvan::Testing::OpenOffscreenWindow(540, 960, why);
        // A skip in SetUp leaves out the test body but still runs TearDown, which then resets an
        // empty pointer without harm.
        if (!window) GTEST_SKIP() << "No offscreen OpenGL context here: " << why;
    }
    void TearDown() override {
        // The world goes first, while the window and its context still exist for whatever the
        // world releases.
        GameWorld::TearDown();
        window.reset();
    }
    std::unique_ptr<Render::Window> window;
};

TEST_F(RenderedGameTest, AFrameShowsABalloonInItsColourAndTheScoreInWhite) {
    Boot();
    ASSERT_TRUE(RunUntilState(GameState::Ready, 5));
    Frames(3);
    Render::Screenshot shot = Render::Renderer::Get().ReadPixels();
    ASSERT_EQ(shot.width, 540);

    // The first balloon of the top cluster, where the camera projects its centre.
    Game::BalloonBehaviour* balloon = nullptr;
    for (auto* b : Engine::World::Current().FindObjectsOfType<Game::BalloonBehaviour>())
        if (!b->IsFuse() && !b->IsReplacedByBomb()) {
            balloon = b;
            break;
        }
    ASSERT_NE(balloon, nullptr);
    Engine::Color want = balloon->MeshRenderer->sharedMaterial()->color();
    // The model's position is projected, not the balloon entity's own, because the model is what
    // gets drawn.
    Engine::Vector3 p = Engine::Camera::main()->WorldToScreenPoint(balloon->BalloonModelBehaviour->GetTransform().Position());
    auto px = shot.PixelAtScreen(static_cast<int>(p.x), static_cast<int>(p.y));
    Engine::Color got{px.r / 255.0f, px.g / 255.0f, px.b / 255.0f, 1};
    // Lit shading changes brightness, not the colour: the strongest channel stays the strongest.
    auto strongest = [](Engine::Color c) { return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2); };
    // The lambda gives 0, 1 or 2 for red, green or blue, and ties go to the earlier channel. A
    // material of (0.9, 0.3, 0.2) shaded down to (0.5, 0.2, 0.1) gives 0 both times.
    EXPECT_EQ(strongest(got), strongest(want)) << "pixel " << int(px.r) << "," << int(px.g) << "," << int(px.b);
    auto sky = shot.PixelFromTop(5, 480);
    EXPECT_GT(sky.b, sky.r) << "the sky behind the column is blue";

    // The score label "0" near the top centre has white pixels.
    int white = 0;
    // The scanned box is 70 by 65 pixels, centred on x = 270 in the 540-wide window; of its 4550
    // pixels, more than 40 must be nearly white.
    for (int y = 35; y < 100; ++y)
        for (int x = 235; x < 305; ++x) {
            auto c = shot.PixelFromTop(x, y);
            white += c.r > 230 && c.g > 230 && c.b > 230;
        }
    EXPECT_GT(white, 40);
}

TEST_F(RenderedGameTest, TheGamesOwnSnapshotsComeFromTheRenderer) {
    Boot();
    ASSERT_TRUE(RunUntilState(GameState::Ready, 5));
    // The process id in the folder name keeps test runs that overlap from writing to the same
    // place.
    auto dir = std::filesystem::temp_directory_path() / ("korvan-snap-" + std::to_string(::getpid()));
    Essential::ScreenUtility::Snapshot(dir.string());
    auto file = dir / "Shot_0.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file opens with an 8-byte signature whose second to fourth bytes spell "PNG", so the
    // first byte is skipped.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // A size above 1000 bytes rules out a file that holds little more than its header.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove_all(dir);
}
