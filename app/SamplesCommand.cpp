/*
 * Shows live sample scenes with a control panel over them, either in an interactive window or
 * offscreen for a single PNG. Both paths make a window, then a SamplesBrowser that must not
 * outlive it, and call Open before stepping the world or drawing the panel. Each sample gets a
 * fresh world, and the renderer is told not to present, so the panel can be drawn over the
 * finished frame. Keys and panel clicks only note the index they want, and the window loop acts on
 * it between frames.
 */
#include "app/SamplesCommand.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <imgui.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

#include "app/CommandLine.h"
#include "app/DevOverlay.h"
#include "app/OverlayPanel.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/AnalyticsService.h"
#include "samples/Sample.h"

namespace Korvan::App {

namespace {
using Samples::AllSamples;
using Samples::SampleBehaviour;
using Samples::SampleControl;

constexpr float c_PanelWidth = 310;     // pixels, on the left of the window
constexpr float c_CameraDistance = 20;  // sample cameras stand this far from the sample's plane

std::string Refusal(const std::string& name) {
    return "unknown sample \"" + name + "\"; the samples are: " + Samples::SampleNameList();
}

// Matches the whole name, case included. Both callers turn the -1 for an unknown name into exit
// code 2.
int IndexOf(const std::string& name) {
    const auto& all = AllSamples();
    for (size_t i = 0; i < all.size(); ++i)
        if (name == all[i].name) return static_cast<int>(i);
    return -1;
}

// Declared ahead because the panel refers to the browser while the browser owns the panel;
// Contents is defined once both are complete.
class SamplesBrowser;

// The browser's list, controls and readings: a developer-overlay panel (Tab hides and shows it).
class SamplesPanel final : public OverlayPanel {
public:
    SamplesPanel(SamplesBrowser& browser, const Render::Window& window) : m_Browser(browser), m_Window(window) {}
    int ToggleKey() const override { return SDLK_TAB; }
    const char* Title() const override { return "Korvan samples"; }
    // Covers the left edge at the window's full height. Open shifts the camera by half of the same
    // c_PanelWidth, so the two must stay in step.
    Placement FirstPlacement() const override { return {0, 0, c_PanelWidth, static_cast<float>(m_Window.Height())}; }
    void Contents() override;

private:
    SamplesBrowser& m_Browser;
    const Render::Window& m_Window;
};

// One sample at a time, each in a world of its own, shown in `window` with the panel over it.
class SamplesBrowser {
public:
    // The panel just stores the reference to the unfinished browser. There is no world until Open
    // has run, so World() must not be called before it.
    explicit SamplesBrowser(Render::Window& window) : m_Window(window), m_Panel(*this, window), m_Overlay(window) {
        m_Overlay.Add(m_Panel);
        m_Panel.SetOpen(true);
    }
    ~SamplesBrowser() {
        m_World.reset();  // its renderer lets go of the GL objects while the context is there
    }
    SamplesBrowser(const SamplesBrowser&) = delete;
    SamplesBrowser& operator=(const SamplesBrowser&) = delete;

    int Index() const { return m_Index; }
    Engine::World& World() { return *m_World; }

    // Replaces the running sample. The old reference and world go before the new world is made,
    // and the seed, stores, screen size and renderer are set up before Build, so that the sample
    // starts with them in place.
    void Open(int index) {
        const int count = static_cast<int>(AllSamples().size());
        // Wraps in both directions: with 5 samples, -1 gives (-1 + 5) % 5 = 4 and 5 gives 0. The
        // list must not be empty, since its size is the divisor.
        m_Index = (index % count + count) % count;
        m_Sample = nullptr;
        m_World.reset();
        m_World = std::make_unique<Engine::World>();
        // The fixed seed gives a sample the same random sequence each time it is opened.
        Engine::Random::InitState(1);
        Engine::Prefs::OpenInMemory();  // a sample keeps nothing
        Services::AnalyticsService::OpenInMemory();
        Engine::Screen::SetSize(m_Window.Width(), m_Window.Height());
        Render::Renderer::Get().SetWindow(&m_Window);
        Render::Renderer::Get().SetPresent(false);  // the panel is drawn over the frame first
        m_Sample = AllSamples()[static_cast<size_t>(m_Index)].Build();
        // The scene's centre moves to the middle of what the panel leaves free.
        if (Engine::Camera* camera = Engine::Camera::main()) {
            // The orthographic size is half the view's height, so twice the size over the window's
            // height is world units per pixel: size 5 in a 640 pixel window gives 10 / 640 =
            // 0.015625.
            const float worldPerPixel = 2 * camera->orthographicSize() / static_cast<float>(m_Window.Height());
            Engine::Transform& t = camera->GetTransform();
            // Moving the camera left moves the scene right on screen. Half the panel is 155
            // pixels, about 2.42 units at the scale above.
            t.SetPosition(t.Position() - t.Right() * (c_PanelWidth / 2 * worldPerPixel));
        }
    }

    // The handlers hold `this` and the caller's `quit` by reference, so both must live as long as
    // the window can deliver events. They look up the sample and camera at each event, so they
    // keep working after Open swaps the world.
    void Connect(bool& quit) {
        m_Window.onKeyDown = [this, &quit](const Render::KeyEvent& k) {
            // The browser's own keys are tested first and never reach the sample. Other codes from
            // 1 to 127 are passed on in lower case, and larger ones, such as the function keys,
            // are dropped.
            if (k.back) quit = true;
            else if (k.keyCode == SDLK_RIGHT || k.keyCode == SDLK_PAGEDOWN) m_Pending = m_Index + 1;
            else if (k.keyCode == SDLK_LEFT || k.keyCode == SDLK_PAGEUP) m_Pending = m_Index - 1;
            else if (k.keyCode == SDLK_RETURN) m_Pending = m_Index;
            else if (SampleBehaviour* s = m_Sample.Get(); s && k.keyCode > 0 && k.keyCode < 128)
                s->PressKey(static_cast<char>(std::tolower(k.keyCode)));
        };
        // Makes a window handler from a SampleBehaviour member function. It turns the pixel
        // position into a world point c_CameraDistance in front of the camera, which is the
        // sample's plane, and does nothing without a sample or a main camera.
        auto pointer = [this](void (SampleBehaviour::*handler)(Engine::Vector3), bool down) {
            return [this, handler, down](const Render::PointerEvent& e) {
                SampleBehaviour* s = m_Sample.Get();
                Engine::Camera* camera = Engine::Camera::main();
                if (!s || !camera || e.pointerId > 1) return;
                // Moves count only while the pointer is pressed. The handler is compared as well
                // because releases also have `down` false, and they must get through whatever
                // their pressed state.
                if (!down && handler == &SampleBehaviour::PointerMove && !e.pressed) return;
                (s->*handler)(camera->ScreenToWorldPoint({e.position.x, e.position.y, c_CameraDistance}));
            };
        };
        m_Window.onPointerDown = pointer(&SampleBehaviour::PointerDown, true);
        m_Window.onPointerMove = pointer(&SampleBehaviour::PointerMove, false);
        m_Window.onPointerUp = pointer(&SampleBehaviour::PointerUp, false);
        m_Window.onQuit = [&quit] { quit = true; };
    }

    // A sample asked for by a key starts between frames, never inside one.
    void ApplyPending() {
        if (!m_Pending) return;
        // The index may lie one outside the list, as when Left is pressed on the first sample;
        // Open wraps it. Clearing the request afterwards makes it open once.
        Open(*m_Pending);
        m_Pending.reset();
    }

    // After the frame has been drawn: the panel over it.
    void DrawPanel(float realDeltaTime) { m_Overlay.Draw(realDeltaTime); }

    // Runs while the panel is being drawn, so a chosen title only sets m_Pending. Opening it here
    // would destroy the world and sample that the lines below still read.
    void PanelContents() {
        const auto& all = AllSamples();
        for (size_t i = 0; i < all.size(); ++i)
            if (ImGui::Selectable(all[i].title, static_cast<int>(i) == m_Index)) m_Pending = static_cast<int>(i);
        ImGui::TextDisabled("Left/Right: previous/next  Enter: again");
        ImGui::TextDisabled("Tab: hide or show this panel");
        ImGui::Separator();
        const Samples::SampleDefinition& current = all[static_cast<size_t>(m_Index)];
        ImGui::TextUnformatted(current.title);
        // Passed through "%s" so that a percent sign in the summary is not read as a format.
        ImGui::TextWrapped("%s", current.summary);
        SampleBehaviour* s = m_Sample.Get();
        // Without a live sample, the panel ends after the summary.
        if (!s) return;
        ImGui::Spacing();
        for (SampleControl& c : s->Controls()) Control(c);
        ImGui::Spacing();
        ImGui::Separator();
        for (const Samples::SampleReading& r : s->Readings()) ImGui::Text("%s: %s", r.label.c_str(), r.text.c_str());
        if (const std::string hint = s->PointerHint(); !hint.empty()) ImGui::TextWrapped("%s", hint.c_str());
    }

private:

    // Draws one control and writes a changed value back into it. The value is a float for every
    // kind: a toggle is on above 0.5, a choice holds its index, and a slider holds the number
    // itself. The toggle flag is tested before the choices.
    static void Control(SampleControl& c) {
        // The label scopes the widget ids, which lets every slider use "##v". Controls of one
        // sample therefore need different labels.
        ImGui::PushID(c.label.c_str());
        // Keys '-' and '+' turn "Speed" into "Speed (-/+)", a lone '+' gives "Speed (+)", and with
        // no keys the label stays bare.
        std::string keys;
        if (c.decreaseKey) keys += c.decreaseKey;
        if (c.decreaseKey && c.increaseKey) keys += '/';
        if (c.increaseKey) keys += c.increaseKey;
        const std::string label = keys.empty() ? c.label : c.label + " (" + keys + ")";
        if (c.toggle) {
            bool on = c.value > 0.5f;
            if (ImGui::Checkbox(label.c_str(), &on)) c.value = on ? 1.0f : 0.0f;
        } else if (!c.choices.empty()) {
            ImGui::TextUnformatted(label.c_str());
            for (size_t k = 0; k < c.choices.size(); ++k) {
                ImGui::SameLine();
                // Adding 0.5 before the cut picks the nearest index: a value of 1.7 selects choice
                // 2.
                if (ImGui::RadioButton(c.choices[k].c_str(), static_cast<size_t>(c.value + 0.5f) == k)) c.value = static_cast<float>(k);
            }
        } else {
            ImGui::TextUnformatted(label.c_str());
            ImGui::SetNextItemWidth(-1);
            if (c.integer) {
                int v = static_cast<int>(c.value + 0.5f);
                if (ImGui::SliderInt("##v", &v, static_cast<int>(c.min), static_cast<int>(c.max))) c.value = static_cast<float>(v);
            } else {
                ImGui::SliderFloat("##v", &c.value, c.min, c.max, "%.2f");
            }
        }
        ImGui::PopID();
    }

    Render::Window& m_Window;
    std::unique_ptr<Engine::World> m_World;
    Engine::Ref<SampleBehaviour> m_Sample;
    int m_Index = 0;
    // The index asked for by a key or the panel, not yet wrapped; empty when nothing is waiting.
    std::optional<int> m_Pending;
    SamplesPanel m_Panel;  // before the overlay, which uses it until it goes
    DevOverlay m_Overlay;
};

void SamplesPanel::Contents() { m_Browser.PanelContents(); }
}  // namespace

// Steps by a fixed 1/60 s and not by the clock, so the moment shown does not depend on how fast
// the frames are rendered.
int RunSampleScreenshot(const SampleShotOptions& options, std::ostream& out, std::ostream& err) {
    const int index = IndexOf(options.sample);
    if (index < 0) {
        err << "korvan screenshot: " << Refusal(options.sample) << '\n';
        return 2;
    }
    if (options.out.empty()) {
        err << "korvan screenshot: --out FILE.png is required\n";
        return 1;
    }
    std::unique_ptr<Render::Window> window;
    try {
        window = std::make_unique<Render::Window>(Render::WindowOptions{options.width, options.height, "Korvan samples", true, false, false});
    } catch (const Render::WindowError& e) {
        err << "korvan screenshot: no offscreen OpenGL context: " << e.what() << '\n';
        return 1;
    }
    SamplesBrowser browser(*window);
    browser.Open(index);
    constexpr float c_Frame = 1.0f / 60.0f;
    // Rounds to whole frames: 0.5 s gives 30. The minimum of one means that `at` = 0 still draws a
    // frame.
    const int frames = std::max(1, static_cast<int>(options.at / c_Frame + 0.5f));
    for (int i = 0; i < frames; ++i) {
        Render::Renderer::Get().SetDrawing(i + 1 == frames);  // only the last frame is looked at
        browser.World().Step(c_Frame);
    }
    // An exception from the drawing, the reading or the saving ends in exit code 1, and the path
    // is printed only once the PNG has been saved.
    try {
        browser.DrawPanel(c_Frame);  // a new ImGui window stays hidden for its first frame
        // Redraws the scene beneath the second panel drawing. The picture is thus one frame later
        // than the loop's last: for 0.5 s it shows frame 31.
        browser.World().Step(c_Frame);
        browser.DrawPanel(c_Frame);
        Render::Screenshot shot;
        shot.width = window->Width();
        shot.height = window->Height();
        shot.rgba = DevOverlay::ReadShownFrame(shot.width, shot.height);
        Render::Renderer::SavePng(shot, options.out);
    } catch (const std::exception& e) {
        err << "korvan screenshot: " << e.what() << '\n';
        return 1;
    }
    out << options.out.string() << '\n';
    return 0;
}

// The parser fills the bound members later, when the command line is parsed, so this object must
// stay at the same address until then.
SamplesCommand::SamplesCommand(CLI::App& cli) {
    m_Command = cli.add_subcommand("samples", "Browse the kit's samples in a window: one small live scene per feature");
    m_Command->add_flag("--list", m_List, "Print the samples' names, one a line, and quit");
    m_Command->add_option("--sample", m_First, "Open this sample first");
    m_Command->add_option("--size", m_Size, "Window size WIDTHxHEIGHT")->capture_default_str();
}

bool SamplesCommand::Chosen() const { return m_Command->parsed(); }

// Answers --list first, so that it works without a display. Bad arguments, a missing display and a
// window that fails to open all return 2.
int SamplesCommand::Run(std::ostream& out, std::ostream& err) {
    if (m_List) {
        for (const auto& s : AllSamples()) out << s.name << '\n';
        return 0;
    }
    const int first = m_First.empty() ? 0 : IndexOf(m_First);
    if (first < 0) {
        err << "korvan samples: " << Refusal(m_First) << '\n';
        return 2;
    }
    int width = 0, height = 0;
    if (!ParseSize(m_Size, width, height)) {
        err << "korvan samples: --size must be WIDTHxHEIGHT in pixels (64 to 8192), not \"" << m_Size << "\"\n";
        return 2;
    }
    // With neither variable set there is no X11 or Wayland display to use. Testing this before
    // making the window lets the message name the offscreen command.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        err << "korvan samples: there is no display to open a window on; `korvan screenshot --sample NAME` renders one offscreen\n";
        return 2;
    }
    Engine::Debug::SetEchoToStderr(true);
    Engine::Debug::SetEchoMinimum(Engine::LogType::Warning);
    std::unique_ptr<Render::Window> window;
    try {
        window = std::make_unique<Render::Window>(Render::WindowOptions{width, height, "Korvan samples", false, true, true});
    } catch (const Render::WindowError& e) {
        err << "korvan samples: cannot open a window: " << e.what() << '\n';
        return 2;
    }
    SamplesBrowser browser(*window);
    bool quit = false;
    browser.Connect(quit);
    browser.Open(first);
    // Taken after Open, so the time spent building the first sample is not part of its first step.
    auto last = std::chrono::steady_clock::now();
    // Pumping events runs the handlers, so a requested sample is opened before the step, and a
    // quit ends the loop before another frame is drawn.
    while (window->PumpEvents() && !quit) {
        browser.ApplyPending();
        const auto now = std::chrono::steady_clock::now();
        const float realDeltaTime = std::chrono::duration<float>(now - last).count();
        browser.World().Step(realDeltaTime);
        last = now;
        // The step has drawn the scene without presenting it; the panel goes on top, and Present
        // then shows both together.
        browser.DrawPanel(realDeltaTime);
        window->Present();
    }
    return 0;
}

}  // namespace Korvan::App
