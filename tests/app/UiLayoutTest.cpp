// The canvas system skips layouts while nothing it reads has changed. Over real play (panels
// shown and hidden, the score counting, the camera following the pin) every frame must end with
// the canvases placed exactly where a layout from scratch puts them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/BotPlay.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UiSystem.h"

using namespace Korvan;

namespace {
struct Placement {
    std::vector<std::array<Engine::Vector3, 4>> corners;
    std::vector<Engine::Vector3> canvasPositions;
    std::vector<float> scales;
    bool operator==(const Placement&) const = default;
};
Placement PlacementNow(Render::UiSystem& ui) {
    Placement p;
    for (const Engine::Canvas* c : ui.RootCanvases()) {
        p.canvasPositions.push_back(c->GetTransform().Position());
        p.scales.push_back(c->scaleFactor());
        for (Engine::Entity* e : ui.Elements(*c)) p.corners.push_back(e->GetComponent<Engine::RectTransform>()->GetWorldCorners());
    }
    return p;
}
}  // namespace

TEST(UiLayoutInPlay, EveryFrameEndsLaidOutAsAFullLayoutWouldLayItOut) {
    Engine::Debug::SetEchoToStderr(false);
    Engine::World world;
    App::HeadlessGame game;
    game.contentDir = KORVAN_TEST_CONTENT_DIR;
    game.beforeBoot = [](Engine::World&) { Engine::Screen::SetSize(1080, 1920); };
    App::BootHeadlessGame(world, game);
    Render::UiSystem& ui = world.System<Render::UiSystem>();
    long checked = 0, quiet = 0;
    uint64_t versionAfterCheck = 0;
    std::vector<long> wrong;
    const App::BotPlayResult r = App::PlayWithBot(world, 6, {}, [&](const App::BotPlayResult& sofar) {
        // Unchanged since the last check: the frame's own layout had nothing to do.
        quiet += world.LayoutVersion() == versionAfterCheck;
        ui.Layout();
        const Placement kept = PlacementNow(ui);
        ui.InvalidateLayout();
        ui.Layout();
        if (!(PlacementNow(ui) == kept)) wrong.push_back(sofar.frames);
        versionAfterCheck = world.LayoutVersion();
        ++checked;
    });
    EXPECT_FALSE(r.stalled) << r.reason;
    ASSERT_GT(checked, 1000);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " frames placed differently, the first at frame " << wrong.front();
    EXPECT_GT(quiet, 0) << "some frames change nothing the layout reads";
}
