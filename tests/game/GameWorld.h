#pragma once
// The real game, headless: the content's scenes, templates and level files, booted on a test world.
#include <functional>

#include "content/Startup.h"
#include "essential/GameStateInfo.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "game/PinBehaviour.h"
#include "kit/math/PseudoRandom.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {

class GameWorld : public TestWorld {
protected:
    // The kit's own generators (spin directions, bomb placement, the end curve, the multipliers)
    // seed from the clock unless given a replay seed: seeded like the engine's, every run of a
    // test plays the same game, so a failure repeats.
    GameWorld() { Common::PseudoRandom::SetReplaySeed(12345); }
    void Boot() {
        Content::ConfigureWorld(World(), {KORVAN_TEST_CONTENT_DIR});
        World().Boot();
    }
    Essential::GameState State() const { return Essential::GameStateInfo::Singleton().State; }
    // Steps frames until `done` answers true; false after `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, float seconds = 60.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool RunUntilState(Essential::GameState s, float seconds = 60.0f) {
        return RunUntil([&] { return State() == s; }, seconds);
    }
    int Level() const { return Essential::LevelManager::Singleton()->LevelIndex(); }
};

}  // namespace Korvan::Testing
