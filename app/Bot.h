#pragma once
// A player for headless runs and demos: it steers the pin with pointer events, as a finger
// would — toward balloons, fuses and stars, away from bombs, onto the best platform — and
// presses the restart button between levels.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/TapeEvent.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Korvan::Engine {
class Entity;
class World;
}  // namespace Korvan::Engine

namespace Korvan::Game {
class BalloonBehaviour;
class BombBehaviour;
class EndStarModel;
class EndPlatformScoreBehaviour;
}  // namespace Korvan::Game

namespace Korvan::App {

struct LevelResult {
    int level = 0;
    bool won = false;
    int balloons = 0;
    int stars = 0;
    int multiplier = 0;  // 0 when lost
    int score = 0;
    std::optional<bool> interstitial;  // with ads: an interstitial was shown at the restart before it
};

class Bot {
public:
    // `seed` draws how long the bot waits before its first touch of each level, as a person
    // would; the same seed gives the same waits.
    explicit Bot(uint32_t seed = 1);
    // Seconds of game time from Ready to the first touch.
    static constexpr float c_MinFirstTouchDelay = 0.35f;
    static constexpr float c_MaxFirstTouchDelay = 0.8f;

    // Where the bot's inputs go; none: straight to the game. A recorder notes them on the way.
    std::function<void(const TapeEvent&)> Feed;

    // Call once per frame, before the world steps.
    void Tick();
    // Results of the levels finished so far; Consume takes them out.
    std::vector<LevelResult> Consume();
    int LevelsFinished() const { return m_Finished; }
    // The level has been waiting to become Ready for too long (its file was refused, say).
    bool Stalled() const { return m_Stalled; }
    std::string StallReason() const { return m_StallReason; }

private:
    void Press(Engine::Vector2 px);
    void MoveTo(Engine::Vector2 px);
    void Release();
    void Send(const TapeEvent& e);
    void Steer();
    void Refresh();
    void Collect(const Engine::Entity& entity);
    float ChooseTargetX(Engine::Vector3 pin);
    LevelResult Tally() const;

    // What ChooseTargetX weighs: a place to reach (value > 0) or to avoid (value < 0).
    struct Thing {
        float x, y, radius, value;
    };

    std::mt19937 m_Random;
    double m_TouchAt = -1;  // when the first touch of the ready level comes
    bool m_Pressed = false;
    Engine::Vector2 m_Finger;
    int m_Finished = 0;
    bool m_Recorded = false;
    double m_EndTime = -1;       // when the level's last state came
    int m_EndTicks = 0;          // ticks since then
    static constexpr int c_EndTallyEvery = 10;
    double m_WaitingSince = -1;  // Restart/Restore without Ready yet
    bool m_Stalled = false;
    std::string m_StallReason;
    int m_FramesSinceRefresh = 1000;
    std::vector<LevelResult> m_Results;
    std::vector<Engine::Ref<Game::BalloonBehaviour>> m_Balloons;
    std::vector<Engine::Ref<Game::BombBehaviour>> m_Bombs;
    std::vector<Engine::Ref<Game::EndStarModel>> m_Stars;
    std::vector<Engine::Ref<Game::EndPlatformScoreBehaviour>> m_Platforms;
    std::vector<Thing> m_Things;  // kept between frames for its storage
    // The world and its structure at the last walk (the lists stand while neither changed).
    const Engine::World* m_RefreshedWorld = nullptr;
    uint64_t m_RefreshedStructure = 0;
};

}  // namespace Korvan::App
