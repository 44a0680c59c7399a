// korvan_render_demo: draws a field of outlined spheres, world texts, a line, a particle burst
// and a canvas with a button, windowed or offscreen, and prints frame times.
//
//   korvan_render_demo [--offscreen] [--frames N] [--spheres N] [--texts N] [--shot file.png]
//                      [--size WxH] [--mesh Sphere] [--outline 0.06]
// Windowed: drag to move the camera, click the button to recolour, Escape or close to quit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {
using namespace Korvan::Engine;
using Clock = std::chrono::steady_clock;
// Set during static initialisation, ahead of the work in main, so the first-frame figure also
// covers option parsing, window creation and scene building.
const Clock::time_point c_Start = Clock::now();

// Fractional milliseconds on the steady clock, which never jumps when the system time is changed.
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Defaults for a run without arguments. A negative frame count means no limit, and the loop in
// main tests for exactly that.
struct Options {
    bool offscreen = false;
    int frames = -1;  // windowed default: until closed
    int spheres = 300;
    int texts = 50;
    int width = 540, height = 960;
    std::string shot;
    std::string mesh = "Sphere";
    float outline = 0.06f;
};

// Reads the options left to right, so a repeated option takes its last value. An unknown option, a
// missing value or a malformed size ends the process with exit code 2, before any window exists.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference: fetching a value also steps past it. For "--frames 10
        // --offscreen" the call returns "10" and the loop's own increment then lands on
        // "--offscreen".
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--offscreen") o.offscreen = true;
        else if (a == "--frames") o.frames = std::atoi(next());
        else if (a == "--spheres") o.spheres = std::atoi(next());
        else if (a == "--texts") o.texts = std::atoi(next());
        else if (a == "--shot") o.shot = next();
        else if (a == "--mesh") o.mesh = next();
        else if (a == "--outline") o.outline = static_cast<float>(std::atof(next()));
        else if (a == "--size") {
            // Both numbers must convert: "800x600" sets width 800 and height 600, while "800"
            // converts one and is refused.
            if (std::sscanf(next(), "%dx%d", &o.width, &o.height) != 2) {
                std::fprintf(stderr, "--size wants WxH, e.g. 540x960\n");
                std::exit(2);
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    // Runs after all options are read, so the order of --offscreen and --frames does not matter.
    // An offscreen run has nobody to close it and gets a limit of 120 frames unless one was given.
    if (o.offscreen && o.frames < 0) o.frames = 120;
    return o;
}

class Recolour : public Behaviour {
public:
    // Draws three random numbers for each mesh renderer of the current world. The braces fix their
    // order as red, green, blue, so the same seed and renderer order give the same colours.
    void OnClick() {
        for (MeshRenderer* r : World::Current().FindObjectsOfType<MeshRenderer>())
            r->material()->SetColor({Random::Value(), Random::Value(), Random::Value(), 1});
    }
};

// Fills the current world, so main must have made the World first. Sphere colours and text
// positions come from the seeded generator: adding or moving a Random call shifts every value
// drawn after it.
void BuildScene(const Options& o) {
    Entity* camEntity = Entity::Create("Main Camera");
    camEntity->SetTag(Camera::c_MainCameraTag);
    camEntity->GetTransform().SetPosition({0, 0, -10});
    auto* cam = camEntity->AddComponent<Camera>();
    cam->SetOrthographic(true);
    // The drag handler in main counts 10 world units per window height, twice this size. Change
    // the two together or the scene no longer keeps up with the pointer.
    cam->SetOrthographicSize(5);
    cam->SetBackgroundColor({0.45f, 0.7f, 0.95f, 1});

    auto balloon = std::make_shared<Material>("Balloon");
    balloon->SetFloat("_Outline", o.outline);
    const int cols = 15;
    for (int i = 0; i < o.spheres; ++i) {
        Entity* e = Entity::Create("Balloon");
        // Fills rows of 15 from the top left. Sphere 17 is column 2, row 1: x = -4.2 + 1.2 = -3.0,
        // drawn at -3.0 * 0.62 = -1.86, and y = 4.4 - 0.45 = 3.95. The default 300 spheres make 20
        // rows, the last at y = -4.15.
        const float x = -4.2f + 0.6f * static_cast<float>(i % cols), y = 4.4f - 0.45f * static_cast<float>(i / cols);
        e->GetTransform().SetPosition({x * 0.62f, y, 0});
        e->GetTransform().SetLocalScale(Vector3::One() * 0.34f);
        auto* r = e->AddComponent<MeshRenderer>();
        r->SetMesh(o.mesh);
        r->SetSharedMaterial(balloon);
        r->material()->SetColor({0.4f + 0.6f * Random::Value(), 0.2f + 0.5f * Random::Value(), 0.3f + 0.7f * Random::Value(), 1});
    }
    for (int i = 0; i < o.texts; ++i) {
        Entity* e = Entity::Create("Pop-up");
        // One unit nearer the camera than the spheres, which lie at z = 0 with the camera at z =
        // -10.
        e->GetTransform().SetPosition({Random::Range(-2.4f, 2.4f), Random::Range(-4.5f, 4.5f), -1});
        auto* t = e->AddComponent<Text>();
        std::string label = "+";  // (g++ 12 at -O3 warns falsely on "+" + std::string)
        // Labels cycle from +1 to +5; text 7 gives 1 + 7 % 5 = 3, so "+3".
        label += std::to_string(1 + i % 5);
        t->SetText(label);
        t->SetFontSize(0.35f);
    }
    auto* line = Entity::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2.5f, -3.8f, -1}, {0, -3.2f, -1}, {2.5f, -3.8f, -1}});
    line->SetWidth(0.08f);
    line->SetColor({1, 1, 1, 0.8f});
    auto* burst = Entity::Create("Burst")->AddComponent<ParticleSystem>();
    burst->SetLoop(true);
    burst->SetStartColor({1, 0.9f, 0.3f, 1});
    burst->SetEmissionRate(30);

    Entity* canvasEntity = Entity::Create("Canvas");
    canvasEntity->AddComponent<Canvas>();
    auto* scaler = canvasEntity->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Twice the default 540 x 960 with the same aspect, so width and height agree on a scale of
    // 0.5 there and the 420 x 140 button covers 210 x 70 pixels.
    scaler->SetReferenceResolution({1080, 1920});
    Entity* button = Entity::Create("Button", &canvasEntity->GetTransform());
    auto* rt = button->AddComponent<RectTransform>();
    // Equal anchors pin the button to the bottom centre of the canvas, and the size delta is then
    // its full size. With the pivot on its lower edge, that edge sits 80 units above the canvas
    // bottom.
    rt->SetAnchorMin({0.5f, 0});
    rt->SetAnchorMax({0.5f, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({0, 80});
    rt->SetSizeDelta({420, 140});
    button->AddComponent<Image>()->SetColor({0.15f, 0.2f, 0.35f, 0.9f});
    auto* recolour = button->AddComponent<Recolour>();
    button->AddComponent<Button>()->onClick().Add(recolour, &Recolour::OnClick);
    Entity* label = Entity::Create("Label", &button->GetTransform());
    auto* lrt = label->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the label over the whole button,
    // whatever size the button is given.
    lrt->SetAnchorMin({0, 0});
    lrt->SetAnchorMax({1, 1});
    lrt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText("Recolour");
    text->SetFontSize(64);
}
}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    // A fixed seed, set before BuildScene draws from it, gives runs with the same options the same
    // starting scene.
    Random::InitState(7);
    try {
        Korvan::Render::WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.offscreen = o.offscreen;
        // Without vsync the printed rate is not held to the display's refresh.
        wo.vsync = false;
        Korvan::Render::Window window(wo);
        // Declared after the window and so destroyed before it. BuildScene and the renderer calls
        // that follow rely on both being alive.
        World world;
        Korvan::Render::Renderer::Get().SetWindow(&window);
        BuildScene(o);
        bool dragging = false;
        // A press on the button is consumed by the canvas and never arrives here, so clicking it
        // does not start a drag. Hover moves find the flag false and are ignored.
        window.onPointerDown = [&](const Korvan::Render::PointerEvent&) { dragging = true; };
        window.onPointerUp = [&](const Korvan::Render::PointerEvent&) { dragging = false; };
        window.onPointerMove = [&](const Korvan::Render::PointerEvent& p) {
            if (!dragging) return;
            Transform& cam = Camera::main()->GetTransform();
            // The camera moves against the pointer, so the scene follows it. At a height of 960
            // pixels, a 96 pixel drag moves it 96 * 10 / 960 = 1 unit.
            cam.SetPosition(cam.Position() - Vector3{p.delta.x, p.delta.y, 0} * (10.0f / static_cast<float>(window.Height())));
        };
        window.onKeyDown = [&](const Korvan::Render::KeyEvent& k) {
            if (k.back) world.Quit();
        };

        auto last = Clock::now();
        const auto loopStart = last;
        int frames = 0;
        // Events are pumped before the limit is tested, so each step sees fresh input and a quit
        // takes effect before another frame. With --frames 2 the pump runs a third time, then the
        // limit ends the loop.
        while (window.PumpEvents() && !world.QuitRequested() && (o.frames < 0 || frames < o.frames)) {
            const auto now = Clock::now();
            world.Step(std::chrono::duration<float>(now - last).count());
            last = now;
            if (frames == 0) std::printf("first frame after %.1f ms (since main)\n", MsSince(c_Start));
            ++frames;
        }
        // Spans the whole loop, event handling included: 120 frames in 2000 ms print as 60.0
        // frames/s.
        const double ms = MsSince(loopStart);
        const auto& s = Korvan::Render::Renderer::Get().stats();
        std::printf("%d frames in %.0f ms: %.1f frames/s at %dx%d (%d meshes, %d outlines, %d texts, %d draw calls)\n",
                    frames, ms, frames * 1000.0 / ms, window.Width(), window.Height(), s.meshes, s.outlines, s.texts,
                    s.drawCalls);
        // Saved after the timing is taken, so writing the file does not count towards the frame
        // rate. An exception here also ends in exit code 1.
        if (!o.shot.empty()) {
            Korvan::Render::Renderer::Get().SavePng(o.shot);
            std::printf("frame written to %s\n", o.shot.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvan_render_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
