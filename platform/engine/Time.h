#pragma once
// Game time of the current world. Scaled time stands still while the time scale is 0.

namespace Korvan::Engine {

struct TimeState {
    double time = 0;           // scaled seconds since start
    double unscaledTime = 0;   // real seconds since start
    double fixedTime = 0;      // scaled seconds covered by fixed steps
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float timeScale();
    // Negative or non-finite scales are refused.
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static int frameCount();
};

}  // namespace Korvan::Engine
