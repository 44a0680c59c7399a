#pragma once
// The camera shake when a bomb explodes. One instance, on the main camera's object, found or
// added on demand.
#include "kit/tween/RestartOnCallTween.h"
#include "platform/engine/Object.h"

namespace Korvan::SDK {

class MainCameraShakeTween : public Internal::RestartOnCallTween {
public:
    static constexpr float Duration = 0.6f;
    static constexpr int c_Vibrato = 50;
    static constexpr float Delay = 0.05f;

    // Shake strength across the view: 0.3 units reads as a blast at the camera's distance (0.1
    // was a tremor that went unseen).
    static constexpr float c_StrengthXY = 0.3f;
    // Shake strength along z (x and y shake by c_StrengthXY).
    float StrengthZ = 0.3f;

    // The recorded instance; when none is recorded (or it was destroyed), one is added to the
    // main camera's object. Throws NullReferenceException when there is no main camera.
    static MainCameraShakeTween& Instance();

    void Awake() override;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
