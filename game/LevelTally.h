#pragma once
// What the current level has earned so far: balloons burst, stars burst, the platform landed on.
namespace Korvan::Game {

struct LevelTally {
    int balloons = 0;    // burst, not counting balloons a bomb replaced
    int stars = 0;
    int multiplier = 0;  // of the platform landed on; 0 before a landing
};

// Counts over the loaded scenes.
LevelTally CountLevel();

}  // namespace Korvan::Game
