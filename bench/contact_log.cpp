// Prints every trigger contact of a seeded bot run, frame by frame: two builds give the same
// lines when their physics reports the same contacts in the same order. With --no-far-margin
// every collider stays in the broad phase wherever the pin is (the level's margin is undone
// before each frame), so one build shows that parking far colliders changes no contact.
//   korvan_contact_log [levels=20] [seed=7] [--no-far-margin]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/BotPlay.h"
#include "platform/engine/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
using namespace Korvan;

std::string PathOf(const Engine::Collider& c) {
    std::string path;
    for (const Engine::Transform* t = &c.GetTransform(); t; t = t->Parent())
        path = "/" + t->GetEntity().Name() + path;
    return path;
}
}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 20;
    const auto seed = static_cast<uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 7);
    if (levels < 1) {
        std::fprintf(stderr, "korvan_contact_log: levels must be at least 1, got %s\n", argv[1]);
        return 2;
    }
    bool farMargin = true;
    if (argc > 3) {
        if (std::string(argv[3]) != "--no-far-margin") {
            std::fprintf(stderr, "korvan_contact_log: the third argument can only be --no-far-margin, got %s\n", argv[3]);
            return 2;
        }
        farMargin = false;
    }
    Engine::Debug::SetEchoToStderr(false);
    Engine::World world;
    long frame = 0;
    long contacts = 0;
    App::HeadlessGame game;
    game.seed = seed;
    game.contentDir = KORVAN_BENCH_CONTENT_DIR;
    game.beforeBoot = [&](Engine::World& w) {
        w.System<Engine::PhysicsWorld>().SetContactObserver([&](const Engine::Collider& a, const Engine::Collider& b) {
            ++contacts;
            std::printf("%ld %s %s\n", frame, PathOf(a).c_str(), PathOf(b).c_str());
        });
    };
    App::BootHeadlessGame(world, game);
    const auto noMargin = [&] {
        if (!farMargin) world.System<Engine::PhysicsWorld>().SetFarMargin(0);  // each level sets its own
    };
    noMargin();
    const App::BotPlayResult run = App::PlayWithBot(world, levels, {}, [&](const App::BotPlayResult& sofar) {
        frame = sofar.frames;
        noMargin();
    });
    std::printf("levels %zu frames %ld contacts %ld\n", run.levels.size(), run.frames, contacts);
    return run.stalled ? 1 : 0;
}
