#pragma once
// The restart button's attention shake.
#include "kit/tween/RestartWhenEnabledTween.h"

namespace Korvan::SDK {

class RestartButtonTween : public Internal::RestartWhenEnabledTween {
public:
    enum class RestartButtonTweenMode { ShakeScale = 0 };

    static constexpr float c_Duration = 0.4f;
    static constexpr float c_ShakeStrength = 1.0f;
    static constexpr int c_ShakeVibrato = 50;

    RestartButtonTweenMode restartButtonTweenMode = RestartButtonTweenMode::ShakeScale;

protected:
    // Any mode but ShakeScale builds no tween.
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
