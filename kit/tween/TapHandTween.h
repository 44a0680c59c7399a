#pragma once
// The tutorial hand that taps: it shrinks and snaps back.
#include "kit/tween/RestartWhenEnabledTween.h"

namespace Korvan::SDK {

class TapHandTween : public Internal::RestartWhenEnabledTween {
public:
    static constexpr float c_EndScale = 0.8f;
    static constexpr float c_Duration = 0.8f;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
