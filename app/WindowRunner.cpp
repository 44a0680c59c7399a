#include "app/WindowRunner.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/Bot.h"
#include "app/PlayerData.h"
#include "app/RunSeed.h"
#include "essential/SystemUtility.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace Korvan::App {

namespace {
Input::PointerKind KindOf(const Render::PointerEvent& e) { return e.touch ? Input::PointerKind::Touch : Input::PointerKind::Mouse; }

// Feeds the window's pointer to the input layer, so a drag is a slide; pauses the game while
// the window is in the background.
void Connect(Render::Window& window, Engine::World& world, bool feedPointer) {
    if (feedPointer) {
        window.onPointerDown = [](const Render::PointerEvent& e) { Input::PointerDown(e.position, KindOf(e)); };
        window.onPointerMove = [](const Render::PointerEvent& e) {
            if (e.pressed) Input::PointerMove(e.position, KindOf(e));
        };
        window.onPointerUp = [](const Render::PointerEvent& e) { Input::PointerUp(e.position, KindOf(e)); };
    }
    window.onKeyDown = [&world](const Render::KeyEvent& k) {
        if (k.back && !k.repeat) world.Quit();  // the back key leaves the game
    };
    auto pause = [&world](bool paused) {
        world.SetApplicationPaused(paused);
        if (paused)
            Essential::SystemUtility::PauseGame(false);
        else
            Essential::SystemUtility::ResumeGame();
    };
    window.onFocusChanged = [pause](bool focused) { pause(!focused); };
    window.onMinimizedChanged = [pause](bool minimized) { pause(minimized); };
    window.onQuit = [&world] { world.Quit(); };
}

// The window, or null after saying why it could not be made.
std::unique_ptr<Render::Window> OpenWindow(int width, int height, bool offscreen, std::ostream& err, const char* failure) {
    try {
        return std::make_unique<Render::Window>(Render::WindowOptions{width, height, "Korvan", offscreen, !offscreen, !offscreen});
    } catch (const Render::WindowError& e) {
        err << failure << e.what() << '\n';
        return nullptr;
    }
}
}  // namespace

int RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        err << "korvan: there is no display to open a window on; run `korvan play --headless` (add --bot to watch the bot)\n";
        return 2;
    }
    // The window outlives the world and its renderer.
    auto window = OpenWindow(options.width, options.height, false, err, "korvan: cannot open a window (try `korvan play --headless`): ");
    if (!window) return 2;
    Engine::World world;
    Engine::Screen::SetSize(window->Width(), window->Height());  // the world's screen is the window
    SeedRun(options.seed);
    PlayerDataScope playerData(options.data, err);
    Content::ConfigureWorld(world, options.content);
    Render::Renderer::Get().SetWindow(window.get());
    Audio::AudioSystem::OpenDevice();
    Connect(*window, world, !options.bot);
    world.Boot();

    Bot bot;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    int frames = 0;
    while (window->PumpEvents() && !world.QuitRequested() && (options.frames <= 0 || frames < options.frames)) {
        ++frames;
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (options.bot) {
            bot.Tick();
            for (const LevelResult& r : bot.Consume()) out << "level " << r.level << (r.won ? " won" : " lost") << ", score " << r.score << '\n';
        }
        world.Step(dt);
    }
    if (options.frames > 0) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out << frames << " frames in " << seconds << " s: " << (frames / seconds) << " frames/s\n";
    }
    Audio::AudioSystem::CloseDevice();
    return 0;
}

int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err) {
    if (options.out.empty()) {
        err << "korvan screenshot: --out FILE.png is required\n";
        return 1;
    }
    auto window = OpenWindow(options.width, options.height, true, err, "korvan screenshot: no offscreen OpenGL context: ");
    if (!window) return 1;
    Engine::World world;
    Engine::Screen::SetSize(window->Width(), window->Height());
    SeedRun(options.seed);
    // A screenshot plays the requested level from a blank slate and saves nothing.
    Engine::Prefs::OpenInMemory();
    Engine::Prefs::SetInt("SucceedLevelIndexKey", options.level - 1);
    Content::ConfigureWorld(world, options.content);
    Render::Renderer::Get().SetWindow(window.get());
    Render::Renderer::Get().SetPresent(false);
    world.Boot();
    Bot bot;
    constexpr float c_Frame = 1.0f / 60.0f;
    int frames = std::max(1, static_cast<int>(options.at / c_Frame + 0.5f));
    // Only the last frame is drawn: the ones before it would be thrown away.
    for (int i = 0; i < frames; ++i) {
        Render::Renderer::Get().SetDrawing(i + 1 == frames);
        if (options.bot) bot.Tick();
        world.Step(c_Frame);
    }
    try {
        Render::Renderer::Get().SavePng(options.out);
    } catch (const std::exception& e) {
        err << "korvan screenshot: " << e.what() << '\n';
        return 1;
    }
    out << options.out.string() << '\n';
    return 0;
}

}  // namespace Korvan::App
