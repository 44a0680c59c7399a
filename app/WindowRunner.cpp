#include "app/WindowRunner.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>

#include <SDL.h>

#include "app/AdInspector.h"
#include "app/DevOverlay.h"
#include "app/AdScreens.h"
#include "app/Bot.h"
#include "app/ControllerRumble.h"
#include "app/FramePacer.h"
#include "app/PlayerData.h"
#include "app/ReplayRun.h"
#include "app/RunSeed.h"
#include "app/SceneInspector.h"
#include "app/StartupTrace.h"
#include "app/StopSignals.h"
#include "game/PinBehaviour.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace Korvan::App {

namespace {
Input::PointerKind KindOf(const Render::PointerEvent& e) { return e.touch ? Input::PointerKind::Touch : Input::PointerKind::Mouse; }

// Feeds the window's pointer to the input layer, so a drag is a slide, and pauses the game
// while the window is in the background; both through `feed`, which may record them. A replay
// follows neither: its recording is its only input. (The developer overlays take their keys and
// clicks before these see them.)
void Connect(Render::Window& window, Engine::World& world, bool feedPointer, bool followFocus, std::function<void(const TapeEvent&)> feed) {
    if (!feed) feed = ApplyTapeEvent;
    if (feedPointer) {
        window.onPointerDown = [feed](const Render::PointerEvent& e) { feed({TapeEvent::Kind::Down, e.position, KindOf(e)}); };
        window.onPointerMove = [feed](const Render::PointerEvent& e) {
            if (e.pressed) feed({TapeEvent::Kind::Move, e.position, KindOf(e)});
        };
        window.onPointerUp = [feed](const Render::PointerEvent& e) { feed({TapeEvent::Kind::Up, e.position, KindOf(e)}); };
    }
    window.onKeyDown = [](const Render::KeyEvent& k) {
        if (k.back && !k.repeat) Engine::BackKey::Press();  // a double press opens the exit dialog
    };
    if (followFocus) {
        auto pause = [feed](bool paused) { feed({paused ? TapeEvent::Kind::Pause : TapeEvent::Kind::Resume, {}, Input::PointerKind::Mouse}); };
        window.onFocusChanged = [pause](bool focused) { pause(!focused); };
        window.onMinimizedChanged = [pause](bool minimized) { pause(minimized); };
    }
    window.onQuit = [&world] { world.Quit(); };
}

// The refresh rate of the display the window is on (its GL context is the current one, so
// SDL's current GL window is it), else the pacer's default.
int RefreshRate() {
    SDL_DisplayMode mode{};
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return FramePacer::c_DefaultFps;
}

// SDL falls back to its offscreen or dummy driver when no display answers (DISPLAY naming a
// dead X server): a window run there would show nothing and never end. Says so, naming the display.
std::string DisplayName() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return x && *x ? std::string("DISPLAY=") + x : wayland && *wayland ? std::string("WAYLAND_DISPLAY=") + wayland : "no display";
}

bool ShowsOnADisplay(std::ostream& err) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return true;
    err << "korvan: cannot show a window on " << DisplayName() << " (SDL could only start its " << name
        << " video driver); run `korvan play --headless` instead\n";
    return false;
}

// The window, or null after saying why it could not be made.
std::unique_ptr<Render::Window> OpenWindow(int width, int height, bool offscreen, std::ostream& err, const char* failure,
                                           std::optional<int> samples = {}) {
    try {
        Render::WindowOptions o{width, height, "Korvan", offscreen, !offscreen, !offscreen};
        o.samples = samples;
        return std::make_unique<Render::Window>(o);
    } catch (const Render::WindowError& e) {
        err << failure << e.what() << '\n';
        return nullptr;
    }
}
}  // namespace

int RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        err << "korvan: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); run `korvan play --headless`\n";
        return 2;
    }
    // SDL's video, started before the window to learn its driver: a window is not even made on a
    // fallback driver (its GL context would start a software renderer only to be thrown away).
    // Held until the window has gone.
    struct VideoStarted {
        bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ~VideoStarted() {
            if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    } video;
    if (video.ok && !ShowsOnADisplay(err)) return 2;
    // The window outlives the world and its renderer.
    const std::string failure = "korvan: cannot open a window on " + DisplayName() + " (try `korvan play --headless`): ";
    auto window = OpenWindow(options.width, options.height, false, err, failure.c_str(), options.samples);
    if (!window) return 2;
    if (!ShowsOnADisplay(err)) return 2;
    const FramePacer pacer(options.fps.value_or(RefreshRate()));
    Engine::World world;
    Engine::Screen::SetSize(window->Width(), window->Height());  // the world's screen is the window
    const uint32_t seed = SeedRun(options.seed);
    PlayerDataScope playerData(options.data, err);
    AdSession ads(world, options.ads, seed, false);
    if (std::string reason; !ads.Ok(&reason)) {
        err << "korvan: --ads-log: " << reason << '\n';
        return 2;
    }
    Content::ConfigureWorld(world, options.content);
    Render::Renderer::Get().SetWindow(window.get());
    // The frame is shown here, so the inspector can draw over it first.
    Render::Renderer::Get().SetPresent(false);
    Audio::AudioSystem::OpenDevice();
    ControllerRumble rumble(world);  // the Haptics switch drives a controller's rumble, if there is one
    std::optional<ReplayRecorder> recorder;
    std::function<void(const TapeEvent&)> feed;
    if (options.record) {
        if (!std::ofstream(*options.record)) {
            err << "korvan: cannot write the replay to " << options.record->string() << '\n';
            return 1;
        }
        recorder.emplace(seed, options.content);
        feed = [&recorder](const TapeEvent& e) { recorder->Feed(e); };
    }
    DevOverlay overlay(*window);
    AdInspector adInspector(ads);
    SceneInspector sceneInspector(world);  // from before the boot, so its state history starts at Startup
    overlay.Add(sceneInspector);
    overlay.Add(adInspector);
    Connect(*window, world, !options.bot, true, feed);
    // F12 saves the shown frame (game and overlays) as shot-N.png in the data directory.
    int shots = 0;
    bool captureFrame = false;
    window->onKeyDown = [previous = window->onKeyDown, &captureFrame](const Render::KeyEvent& k) {
        if (k.keyCode == SDLK_F12 && !k.repeat) captureFrame = true;
        else previous(k);
    };
    world.Boot();
    BuildAdScreens(ads);

    Bot bot(seed);
    bot.Feed = feed;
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
        ads.View();
        overlay.Draw(dt);
        if (captureFrame) {
            captureFrame = false;
            const std::filesystem::path file = (options.data && options.data->usable ? options.data->path : std::filesystem::path(".")) /
                                               ("shot-" + std::to_string(++shots) + ".png");
            Render::Screenshot shot{window->Width(), window->Height(), DevOverlay::ReadShownFrame(window->Width(), window->Height())};
            try {
                Render::Renderer::SavePng(shot, file);
                out << "saved " << file.string() << '\n';
            } catch (const std::exception& e) {
                err << "korvan: " << e.what() << '\n';
            }
        }
        if (recorder) recorder->AfterStep(world, dt);
        // A frame with time to spare is shown at once; one without is shown when the next starts
        // to draw, so that the next one's events and simulation overlap its shading.
        const auto next = pacer.NextStart(now);
        if (next > std::chrono::steady_clock::now()) {
            window->Present();
            std::this_thread::sleep_until(next);
        } else {
            Render::Renderer::Get().QueuePresent();
        }
    }
    Render::Renderer::Get().PresentQueued();
    if (recorder) {
        std::string error;
        if (!SaveReplay(*options.record, recorder->Recording(), error)) err << "korvan: " << error << '\n';
        else out << "recorded " << recorder->Recording().frames.size() << " frames to " << options.record->string() << '\n';
    }
    if (options.frames > 0) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out << frames << " frames in " << seconds << " s: " << (frames / seconds) << " frames/s\n";
    }
    Audio::AudioSystem::CloseDevice();
    return 0;
}

int RunReplayWindow(const std::filesystem::path& file, const Content::ContentOptions& content, std::ostream& out, std::ostream& err) {
    const std::optional<Replay> replay = LoadReplayToPlay(file, content, err);
    if (!replay) return 2;
    const bool offscreen = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (offscreen && std::string_view(std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "") != "offscreen") {
        err << "korvan replay: there is no display to open a window on; add --headless\n";
        return 2;
    }
    auto window = OpenWindow(replay->width, replay->height, offscreen, err, "korvan replay: cannot open a window (try --headless): ");
    if (!window) return 2;
    Engine::World world;
    Render::Renderer::Get().SetWindow(window.get());
    if (offscreen) Render::Renderer::Get().SetPresent(false);
    Connect(*window, world, false, false, {});
    ReplayPlayer player(*replay);
    StartReplayWorld(world, *replay, content);  // the recorded screen, whatever size the window got
    // Played at the recorded pace: each frame waits until its recorded time has passed.
    auto due = std::chrono::steady_clock::now();
    while (!player.Done() && window->PumpEvents() && !world.QuitRequested()) {
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(player.NextFrameTime()));
        player.Step(world);
        std::this_thread::sleep_until(due);
    }
    const ReplayVerdict verdict = player.Finish();
    if (verdict.frames < static_cast<long>(replay->frames.size()) && verdict.firstMismatch < 0) {
        err << "korvan replay: the window was closed at frame " << verdict.frames << " of " << replay->frames.size() << '\n';
        return 1;
    }
    return ReportVerdict(*replay, verdict, out, err);
}

int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err) {
    if (options.out.empty()) {
        err << "korvan screenshot: --out FILE.png is required\n";
        return 1;
    }
    if (!(options.at >= 0 && options.at <= c_MaxScreenshotAt)) {
        err << "korvan screenshot: --at must be 0 to " << c_MaxScreenshotAt << " seconds of game time, not " << options.at << '\n';
        return 1;
    }
    // A long --at plays many frames: Ctrl-C or a kill stops it between two of them.
    const StopSignals stop;
    const auto stopped = [&] {
        if (!stop.Received()) return false;
        err << "korvan screenshot: stopped by " << StopSignals::Name(stop.Received()) << "; no picture written\n";
        return true;
    };
    StartupTrace trace;
    auto window = OpenWindow(options.width, options.height, true, err, "korvan screenshot: no offscreen OpenGL context: ");
    if (!window) return 1;
    trace.Mark("window open");
    Engine::World world;
    Engine::Screen::SetSize(window->Width(), window->Height());
    const uint32_t seed = SeedRun(options.seed);
    // A screenshot plays the requested level from a blank slate and saves nothing.
    Engine::Prefs::OpenInMemory();
    Engine::Prefs::SetInt("SucceedLevelIndexKey", options.level - 1);
    AdSession ads(world, options.ads, seed, false);
    Content::ConfigureWorld(world, options.content);
    trace.Mark("world configured");
    Render::Renderer::Get().SetWindow(window.get());
    Render::Renderer::Get().SetPresent(false);
    trace.Mark("renderer made");
    DevOverlay overlay(*window);
    AdInspector adInspector(ads);
    SceneInspector sceneInspector(world);
    overlay.Add(sceneInspector);
    overlay.Add(adInspector);
    adInspector.SetOpen(options.inspector);
    sceneInspector.SetOpen(options.sceneInspector);
    sceneInspector.SetDrawColliders(true);
    // The picture is read from the renderer's own target unless an overlay draws over it.
    Render::Renderer::Get().SetCopyToWindow(overlay.AnyOpen());
    trace.Mark("overlays made");
    world.Boot();
    BuildAdScreens(ads);
    trace.Mark("booted");
    Bot bot(seed);
    constexpr float c_Frame = 1.0f / 60.0f;
    constexpr int c_StoppedExit = 128;  // plus the signal, as a shell reports a killed program
    int frames = std::max(1, static_cast<int>(options.at / c_Frame + 0.5f));
    // Two presses of the back key, 0.2 s apart, then time for the platform to answer.
    const int firstBack = options.exitDialog ? frames : -1, secondBack = options.exitDialog ? frames + 12 : -1;
    if (options.exitDialog) frames += 30;
    float stepSeconds = c_Frame;
    // Only the last frame is drawn: the ones before it would be thrown away.
    for (int i = 0; i < frames; ++i) {
        if (stopped()) return c_StoppedExit + stop.Received();
        Render::Renderer::Get().SetDrawing(i + 1 == frames);
        if (i + 1 == frames) trace.Mark("frames before simulated");
        if (i == firstBack || i == secondBack) Engine::BackKey::Press();
        if (options.bot) bot.Tick();
        const auto stepStart = std::chrono::steady_clock::now();
        world.Step(c_Frame);
        // The graph shows what each step cost here: the frames themselves are a fixed 1/60 s.
        stepSeconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - stepStart).count();
        sceneInspector.OnFrame(stepSeconds);
        ads.View();
    }
    trace.Mark("first frame drawn");
    // Written beside its name and moved there whole, so a stop never leaves half a PNG.
    std::filesystem::path partial = options.out;
    partial += ".part";
    try {
        if (overlay.AnyOpen()) {
            if (options.sceneInspector)
                if (auto* pin = world.FindObjectOfType<Game::PinBehaviour>()) sceneInspector.Select(&pin->GetEntity());
            overlay.Draw(stepSeconds);  // a new ImGui window stays hidden for its first frame
            world.Step(c_Frame);
            overlay.Draw(stepSeconds);
            Render::Screenshot shot;
            shot.width = window->Width();
            shot.height = window->Height();
            shot.rgba = DevOverlay::ReadShownFrame(shot.width, shot.height);
            Render::Renderer::SavePng(shot, partial);
        } else {
            Render::Renderer::Get().SavePng(partial);
        }
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        err << "korvan screenshot: " << e.what() << '\n';
        return 1;
    }
    std::error_code ec;
    if (stopped()) {
        std::filesystem::remove(partial, ec);
        return c_StoppedExit + stop.Received();
    }
    std::filesystem::rename(partial, options.out, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        err << "korvan screenshot: cannot write " << options.out.string() << ": " << ec.message() << '\n';
        return 1;
    }
    trace.Mark("png written");
    out << options.out.string() << '\n';
    return 0;
}

}  // namespace Korvan::App
