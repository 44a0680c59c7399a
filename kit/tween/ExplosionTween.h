#pragma once
// The burst shake of a balloon, a bomb or an end star: a short shake of the object's scale,
// after which the object may switch itself off.
#include "kit/tween/RestartOnCallTween.h"

namespace Korvan::SDK {

class ExplosionTween : public Internal::RestartOnCallTween {
public:
    static constexpr float c_Duration = 0.2f;
    static constexpr float c_ShakeStrength = 0.7f;  // times the object's local x scale
    static constexpr int c_ShakeVibrato = 50;

    // Deactivate the object when the shake completes.
    bool DisableOnCompleted = true;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
