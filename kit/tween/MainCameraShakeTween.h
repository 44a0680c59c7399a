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

    // Shake strength along z (x and y shake by 0.1).
    float StrengthZ = 0.3f;

    // The recorded instance; when none is recorded (or it was destroyed), one is added to the
    // main camera's object. Throws NullReferenceException when there is no main camera.
    static MainCameraShakeTween& Instance();

    void Awake() override;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
