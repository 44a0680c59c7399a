#pragma once
// The tutorial hand that slides left and right (user-interface units).
#include "kit/tween/RestartWhenEnabledTween.h"

namespace Korvan::SDK {

class HorizontalSlideHandTween : public Internal::RestartWhenEnabledTween {
public:
    static constexpr float c_XEndValue = 230.0f;
    static constexpr float c_Duration = 1.0f;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
